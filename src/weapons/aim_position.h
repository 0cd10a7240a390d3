// The aiming mark: blinks while it lives and, once released, stays over the spot of the scene it was
// released on while the tilt camera pans.
#pragma once

#include "platform/component.h"

namespace zh {

class AimPosition : public Component {
 public:
  static void Describe(TypeBuilder<AimPosition>& t);

  static constexpr double kBlink = 0.4;
  static constexpr double kDim = 0.4;

  bool b = false;   // state: released and pinned
  float initX = 0;  // state: the pinned spot's x in the scene

  void OnEnable() override;
  void Update() override;

  void AlphaDown();
  void AlphaUp();

 private:
  void Fade(double from, double to);
};

}  // namespace zh
