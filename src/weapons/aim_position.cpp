/*
 * Blinks the aiming mark and, once b is set, holds it over a fixed spot of the scene. AlphaDown
 * and AlphaUp each start a fade and invoke the other, giving a cycle of 0.8 seconds. DroppedItems
 * sets b and initX when it throws; from then on Update shifts the mark against the camera.
 */
#include "weapons/aim_position.h"

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"

namespace zh {

void AimPosition::OnEnable() { AlphaDown(); }

void AimPosition::Fade(double from, double to) {
  ComponentRef self = Handle();
  scene().tweens().Value(object(), from, to,
                         {.time = kBlink,
                          .ease = ease::Linear,
                          .onUpdate =
                              [this](double a) {
                                if (auto* s = object().GetComponent<Sprite>()) s->color.a = a;
                              },
                          .owner = self});
}

void AimPosition::AlphaDown() {
  Fade(1, kDim);
  Invoke(&AimPosition::AlphaUp, kBlink);
}

void AimPosition::AlphaUp() {
  Fade(kDim, 1);
  Invoke(&AimPosition::AlphaDown, kBlink);
}

void AimPosition::Update() {
  if (!b) return;
  // The mark rides on the camera: this x keeps it over the same spot of the scene.
  const SceneObject* tilt = nullptr;
  // The object that carries CameraAcc is preferred; the main camera is the fallback.
  if (auto* acc = scene().FindComponent<CameraAcc>()) tilt = &acc->object();
  if (!tilt)
    if (Camera* cam = scene().MainCamera()) tilt = &cam->object();
  // With initX 3 and the camera at 1, the local x is 2.
  object().localPosition.x = initX - (tilt ? tilt->Position().x : 0);
}

void AimPosition::Describe(TypeBuilder<AimPosition>& t) {
  t.Field("b", &AimPosition::b)
      .Field("initX", &AimPosition::initX)
      .Method("AlphaDown", &AimPosition::AlphaDown)
      .Method("AlphaUp", &AimPosition::AlphaUp);
}

}  // namespace zh
