// Zhovrak's switch into the boxing duel and the player's stun switch.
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

constexpr double kFlash = 0.5;
constexpr double kBeforeDuel = 2;
const Vec3 kDuelCamera{0, 0, -10};

void SetTilt(MainGame* main, bool on) {
  if (!main || !main->mainCamera) return;
  if (auto* tilt = main->mainCamera->object().GetComponent<CameraAcc>()) tilt->SetEnabled(on);
}

}  // namespace

void Zhovrak::GoToFight() {
  if (pixelForFight) {
    pixelForFight->color.a = 0;
    pixelForFight->object().SetActive(true);
    Ref<Sprite> sprite = pixelForFight;
    scene().tweens().Value(pixelForFight->object(), 0, 1,
                           {.time = kFlash, .ease = ease::Linear, .onUpdate = [sprite](double v) {
                              if (sprite) sprite->color.a = v;
                            }});
  }
  PlaySFX(beastAppearSound);
  Invoke(&Zhovrak::BeginFight, kBeforeDuel);
}

void Zhovrak::BeginFight() {
  if (pixelForFight) {
    Ref<Sprite> sprite = pixelForFight;
    // The flash ends on the pixel's own tween: this object is switched off below, and that
    // cancels every timed call of the enemy.
    scene().tweens().Value(pixelForFight->object(), 1, 0,
                           {.time = kFlash,
                            .ease = ease::Linear,
                            .onUpdate =
                                [sprite](double v) {
                                  if (sprite) sprite->color.a = v;
                                },
                            .onComplete = [this] { OffPixel(); },
                            .owner = Handle()});
  }
  if (auto* anim = object().GetComponent<SpriteAnimator>()) anim->Stop();
  StopWalkSFX();
  MainGame::isBlue = true;
  object().SetActive(false);
  SetObjectActive(blueZhov, true);
  if (main)
    main->StartFighting();
  else
    Log::Write("*** Zhovrak: no fight controller for the duel");
  SetTilt(main.get(), false);
  if (main && main->mainCamera) {
    SceneObject& cam = main->mainCamera->object();
    cam.SetPosition(Slerp(cam.Position(), kDuelCamera, 2 * engine().deltaTime()));
  }
}

void Zhovrak::OffPixel() {
  if (pixelForFight) pixelForFight->object().SetActive(false);
}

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
