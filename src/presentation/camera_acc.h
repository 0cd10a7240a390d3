// The fight camera's pan: follows the device's tilt sideways, within reach of the location's width.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

class CameraAcc : public Component {
 public:
  static void Describe(TypeBuilder<CameraAcc>& t);

  // How far the camera may pan to either side, by location (house, lake, field).
  static constexpr float kHouseMaxX = 8.6f;
  static constexpr float kLakeMaxX = 5.0f;
  static constexpr float kFieldMaxX = 7.5f;
  static constexpr double kCameraZ = -10;

  float maxX = kHouseMaxX;

  void OnEnable() override;
  void Update() override;

  // Where a tilt sends the camera at this maxX.
  Vec3 Target(double tilt) const;
};

}  // namespace zh
