// The costume choice of one location: its title picture and three costume sheets, open up to the
// costumes beaten there and closed after.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;
class AlertGet100;

class LevelsWindow : public Component {
 public:
  static void Describe(TypeBuilder<LevelsWindow>& t);

  static constexpr double kAwayY = -10.5;
  static constexpr size_t kSheets = 3;

  Ref<MainMenu> mainMenu;
  Ref<AlertGet100> alertGet100;
  ObjectRef levels;
  ObjectRef house_icon, lake_icon, field_icon;
  std::vector<ObjectRef> sheets;
  std::vector<ObjectRef> sheets_closed;

  void Show();
  void Hide();
  void OffAll();
  void OpenMarkets();
};

}  // namespace zh
