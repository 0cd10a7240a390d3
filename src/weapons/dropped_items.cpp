#include "weapons/dropped_items.h"

#include "menu/main_menu.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

void DroppedItems::SetWeapon() {
  found = true;
  if (MainMenu::currentLevel != 2 && shadow) shadow->SetActive(false);
  object().localScale = {0, 0, 1};
  object().SetActive(true);
  scene().tweens().ScaleTo(object(), {1, 1, 1}, AXIS_XY, {.time = kPopTime, .ease = ease::OutBack});
}

void DroppedItems::HideWeapons() {
  if (!object().activeInHierarchy()) return;
  scene().tweens().ScaleTo(object(), {0, 0, 1}, AXIS_XY, {.time = kPopTime, .ease = ease::InBack});
}

void DroppedItems::Describe(TypeBuilder<DroppedItems>& t) {
  t.Field("shadow", &DroppedItems::shadow)
      .Field("objectOnScene", &DroppedItems::objectOnScene)
      .Field("objectsOnScene", &DroppedItems::objectsOnScene)
      .Field("found", &DroppedItems::found)
      .Method("SetWeapon", &DroppedItems::SetWeapon)
      .Method("HideWeapons", &DroppedItems::HideWeapons);
}

}  // namespace zh
