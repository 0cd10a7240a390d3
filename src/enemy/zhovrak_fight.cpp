// The heroine's switch: what a stun takes from her and gives back.
#include <algorithm>
#include <cmath>

#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "presentation/camera_acc.h"

namespace zh {

namespace {

// Checks main for itself, because TamsaActivation calls it before its own test. A missing camera
// or CameraAcc is passed over.
void SetTilt(MainGame* main, bool on) {
  if (!main || !main->mainCamera) return;
  if (auto* tilt = main->mainCamera->object().GetComponent<CameraAcc>()) tilt->SetEnabled(on);
}

}  // namespace

// Sets the state outright and keeps no count, so the latest call wins over earlier ones. Only the
// colliders of her punches and far weapons are switched; the objects stay active.
void Zhovrak::TamsaActivation(bool activate) {
  SetTilt(main.get(), activate);
  if (!main) return;
  auto setBox = [activate](const ObjectRef& o) {
    if (o)
      if (auto* box = o->GetComponent<BoxCollider>()) box->SetEnabled(activate);
  };
  for (const auto& p : main->punchTypes) setBox(p.object());
  for (const auto& w : main->farWeapons) setBox(w.object());
}

}  // namespace zh
