// The village map: Zhovrak's house, grandma Tonya's, the training house, the lake and the field,
// wider than the screen; the locations show a locked look while they are locked.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;

class MarketsWindow : public Component {
 public:
  static void Describe(TypeBuilder<MarketsWindow>& t);

  static constexpr double kAwayY = -10;

  Ref<MainMenu> mainMenu;
  ObjectRef all;
  // Locked looks over the lake and the field, each with a caption: the price, or «Скоро» for a
  // location whose fight is not in this build.
  ObjectRef lake_locked;
  ObjectRef field_locked;
  // The map's camera pans; the other windows are laid out for it standing in the middle.
  ObjectRef mapCamera;

  void Update() override;

  void Show();
  // 0 levels window, 1 weapon market, 2 upgrades window, 3 main window; others open nothing.
  void Hide(int nextWindow);
  void OffAll();
  void OpenLevels();
  void OpenTonya();
  void OpenYoga();
  void OpenMain();

  // Whether a location (1 lake, 2 field) may be played now.
  bool Open(int level) const;

 private:
  void ShowLock(const ObjectRef& look, int level);
};

}  // namespace zh
