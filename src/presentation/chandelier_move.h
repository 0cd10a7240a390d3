// The hanging lamp: leans with the device's tilt, up to 15 degrees either way, and hangs straight when level.
#pragma once

#include "platform/component.h"

namespace zh {

class ChandelierMove : public Component {
 public:
  static void Describe(TypeBuilder<ChandelierMove>& t);

  static constexpr double kMaxLean = 15;  // degrees at a full tilt

  void Update() override;

  // An angle in degrees as a signed one in (-180, 180].
  static double Signed(double degrees);
};

}  // namespace zh
