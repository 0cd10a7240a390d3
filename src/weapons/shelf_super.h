// The super-weapon shelf at the side of the fight screen: a tap slides it open, which locks the other
// weapons and brings out its powers, and closed again, which frees them and puts the powers away.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MainGame;

class ShelfSuper : public Component {
 public:
  static void Describe(TypeBuilder<ShelfSuper>& t);

  static constexpr double kSlide = 5.34;
  static constexpr double kSlideTime = 0.3;

  Ref<MainGame> mainGame;
  ObjectRef fist;
  bool isOpen = false;  // state
  // Not 0: the closed place hugs the left edge of whatever screen it is on, the shelf's centre this
  // far from the edge (the tab then just shows); 0: where the scene put it.
  float edgeOffset = 0;

  void OnEnable() override;
  void OnDisable() override;

  void Open();
  void Close();
  // Switches the touch areas of the fist, every melee weapon and every thrown icon.
  void ActivateWeapons(bool act);

 private:
  void OnTap(const GestureEvent& e);
  void SlideTo(double x, Ease ease);
  double ClosedX() const;
  // The powers on it are there only while it is open: shut, nothing of it but the tab can be pressed.
  void ShowPowers(bool on);

  uint64_t tapId_ = 0;
  // Where the scene put it: the shelf only ever stands there or one slide further, so a tap
  // mid-slide or a second close cannot carry it off the screen.
  bool placed_ = false;
  double closedX_ = 0;
};

}  // namespace zh
