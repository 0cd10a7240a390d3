// Pans a camera sideways while a finger drags across a background, within ±maxX.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

class CameraSwiper : public Component {
 public:
  static void Describe(TypeBuilder<CameraSwiper>& t);

  ObjectRef background;  // a drag must start on it
  float currentX = 0;    // state: the finger's x at the last applied step
  bool moving = false;   // state
  float maxX = 8.6f;
  float inputX = 0;  // state: the finger's x this frame

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void TouchDown(const GestureEvent& e);
  void TouchUp(const GestureEvent& e);

 private:
  // The finger's x as the camera sees it: measured from the camera, so the camera's own move
  // does not read as the finger moving back.
  double FingerX(const Vec2& screen) const;
  void PlaceAt(double x);

  uint64_t downId_ = 0;
  uint64_t upId_ = 0;
};

}  // namespace zh
