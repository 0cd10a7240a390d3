// A thrown-weapon icon of the strip (minimal for now: found state, lying items, show and shrink).
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class DroppedItems : public Component {
 public:
  static void Describe(TypeBuilder<DroppedItems>& t);

  static constexpr double kPopTime = 0.3;

  ObjectRef shadow;
  ObjectRef objectOnScene;
  std::vector<ObjectRef> objectsOnScene;
  bool found = false;  // state

  // The item has been picked up: the icon pops up.
  void SetWeapon();
  // The duel: the icon shrinks away but stays active.
  void HideWeapons();
};

}  // namespace zh
