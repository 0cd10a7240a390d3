// The title window: the game's name, Play, Zhovrak's picture and the outside links.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;

class MainWindow : public Component {
 public:
  static void Describe(TypeBuilder<MainWindow>& t);

  static constexpr double kButtonsAway = -12;  // x of the side buttons while the window is away

  Ref<MainMenu> mainMenu;
  ObjectRef buttons;
  ObjectRef zhova;
  ObjectRef play_but;

  void Show();
  // Slides away and opens what "LoadFromGame" asks for, else the village map.
  void Hide();
  void OffAll();
  void OpenMarkets();
  void OpenTonya();
  void OpenYoga();
  void OpenLevels();
};

}  // namespace zh
