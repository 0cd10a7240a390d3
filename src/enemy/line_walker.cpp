/*
 * Moves the camera towards the duel's view.
 */
#include "enemy/line_walker.h"

#include "platform/camera.h"
#include "presentation/camera_acc.h"

namespace zh {

namespace {

const Vec3 kDuelCamera{0, 0, -10};

}  // namespace

void TurnCameraToDuel(MainGame& main, double frameTime) {
  if (!main.mainCamera) return;
  SceneObject& cam = main.mainCamera->object();
  if (auto* tilt = cam.GetComponent<CameraAcc>()) tilt->SetEnabled(false);
  // One call covers only part of the way: 0.04 of it at a 0.02 s frame.
  cam.SetPosition(Slerp(cam.Position(), kDuelCamera, 2 * frameTime));
}

}  // namespace zh
