// The fight camera's tilt pan (minimal for now: a switch that the fight turns on and off).
#pragma once

#include "platform/component.h"

namespace zh {

class CameraAcc : public Component {
 public:
  static void Describe(TypeBuilder<CameraAcc>& t);

  float maxX = 8.6f;
};

}  // namespace zh
