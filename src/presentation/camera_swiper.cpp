/*
 * Lets a finger drag the view sideways by moving the camera against the finger. A touch that
 * starts on the background sets moving and the reference currentX; Update then turns the change in
 * finger position into a camera step, clamped to maxX either way, until any touch-up clears
 * moving.
 */
#include "presentation/camera_swiper.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void CameraSwiper::OnEnable() {
  // A drag cut short by disabling must not resume without a finger.
  moving = false;
  Gestures& g = engine().gestures();
  downId_ = g.Add(
      GestureKind::TOUCH_START, [this](const GestureEvent& e) { TouchDown(e); }, Handle());
  upId_ = g.Add(
      GestureKind::TOUCH_UP, [this](const GestureEvent& e) { TouchUp(e); }, Handle());
}

void CameraSwiper::OnDisable() {
  Gestures& g = engine().gestures();
  if (downId_) g.Remove(downId_);
  if (upId_) g.Remove(upId_);
  downId_ = upId_ = 0;
}

double CameraSwiper::FingerX(const Vec2& screen) const {
  const Camera* cam = scene().MainCamera();
  const double camX = cam ? cam->object().Position().x : 0;
  return engine().ScreenToWorld(screen).x - camX;
}

void CameraSwiper::PlaceAt(double x) { object().SetPosition({x, 0, -10}); }

void CameraSwiper::TouchDown(const GestureEvent& e) {
  // The test for an unset background comes first, so a touch that picked nothing cannot match an
  // empty reference.
  if (!background || e.Picked() != background.get()) return;
  moving = true;
  currentX = static_cast<float>(FingerX(e.screen));
}

void CameraSwiper::TouchUp(const GestureEvent&) { moving = false; }

void CameraSwiper::Update() {
  if (!moving) return;
  inputX = static_cast<float>(FingerX(engine().input().pointer));
  const double cx = object().Position().x;
  // With the camera at 0, currentX 1 and inputX 3, the camera goes to -2. From -8 the same drag
  // would give -10 and is held at -8.6 by the default maxX.
  if (inputX > currentX && cx > -maxX) {
    PlaceAt(std::max<double>(cx - (inputX - currentX), -maxX));
    currentX = inputX;
  } else if (inputX < currentX && cx < maxX) {
    PlaceAt(std::min<double>(cx + (currentX - inputX), maxX));
    currentX = inputX;
  }
  // Otherwise the camera stands at a limit with the finger still going outward: the reference
  // point stays, and the camera comes back only once the finger has come back past it.
}

void CameraSwiper::Describe(TypeBuilder<CameraSwiper>& t) {
  t.Required("background", &CameraSwiper::background)
      .Field("currentX", &CameraSwiper::currentX)
      .Field("moving", &CameraSwiper::moving)
      .Field("maxX", &CameraSwiper::maxX)
      .Field("inputX", &CameraSwiper::inputX);
}

}  // namespace zh
