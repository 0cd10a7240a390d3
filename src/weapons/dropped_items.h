// A thrown-weapon icon of the strip: dragging from it pulls out an aiming mark, releasing the mark high
// enough throws a clone of the item along its path, and the icon hides for its cooldown.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

class Path;
class WeaponOnScene;

class DroppedItems : public Component {
 public:
  static void Describe(TypeBuilder<DroppedItems>& t);

  static constexpr double kPopTime = 0.3;
  static constexpr double kReturnTime = 0.3;
  static constexpr double kAimZ = -6.1;
  static constexpr double kFlightZ = -1.8;
  static constexpr double kArcTopY = 2.5;

  ObjectRef shadow;
  ObjectRef objectOnScene;
  std::vector<ObjectRef> objectsOnScene;
  ObjectRef droppedObject;  // template of the flying item
  float cooldownTime = 2;
  float minY = -3;
  Vec3 initPos;
  Ref<Path> flightPath;
  ObjectRef aim;           // template of the aiming mark
  bool found = false;      // state
  bool moving = false;     // state
  ObjectRef cloneDropped;  // state
  ObjectRef cloneAim;      // state: the mark being dragged

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void TouchDown(const GestureEvent& gesture);
  void TouchUp(const GestureEvent& gesture);
  // The item has been picked up: the icon pops up.
  void SetWeapon();
  // The duel: the icon shrinks away but stays active.
  void HideWeapons();
  void ReturnBack();
  void DestroyAim();
  void ShowAgain();

  // Seconds a released mark stays: the item's saved flight time, 1 for the default item.
  int FlightSeconds() const;
  // The lying item whose store entry this icon follows.
  const WeaponOnScene* Lying() const;

 private:
  void Throw(SceneObject& mark);
  SceneObject* CameraObject() const;
  // Where the icon rests and where a mark stands, as seen from the camera (x from its centre).
  Vec3 RestOnScreen() const;
  Vec3 OnScreen(const SceneObject& o) const;

  uint64_t downId_ = 0, upId_ = 0;
  // Released marks, oldest first: each waits for its own "DestroyAim", so a mark dragged out while
  // an older one is still pinned is never the one taken away.
  std::deque<ObjectRef> pinned_;
};

}  // namespace zh
