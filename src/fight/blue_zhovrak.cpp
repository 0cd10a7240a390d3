/*
 * Runs the enemy's side of the duel: a routine swings a random hand at intervals, and each swing
 * schedules a Punch that takes the heroine's life a moment later. The routine watches that life
 * and, at zero, opens the losing alert and hides the enemy. A separate chain of delayed calls
 * sways him all the while. Disabling has to end the routine, the tweens and the delayed calls
 * alike.
 */
#include "fight/blue_zhovrak.h"

#include "dialogs/alert_lose.h"
#include "enemy/zhovrak.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"

namespace zh {

// Costume 2 has a right hand of its own; Punch doubles the damage for the same costume.
SpriteAnimator* BlueZhovrak::RightHandForCostume() const {
  return Zhovrak::currentRole == 2 ? rightDubHand.get() : rightHand.get();
}

void BlueZhovrak::OnEnable() {
  if (main) {
    main->SetLife(MainGame::kMaxLife);
    // Her gauge may still show the last duel's end after a restart.
    if (main->lifebarTamsa) main->lifebarTamsa->SnapFull();
  }
  int role = Zhovrak::currentRole;
  if (role >= 0 && role < static_cast<int>(hats.size()) && hats[role]) hats[role]->SetActive(true);
  if (SpriteAnimator* hand = RightHandForCostume()) hand->object().SetActive(true);
  // Must precede the routine, which takes a life of zero left from the last duel as a loss.
  lifeTamsa = kFullLife;
  StartRoutine(&BlueZhovrak::Fight);
  RotateSelf();
}

// RotateSelf schedules itself again and again, so without CancelInvoke the sway would go on, and a
// swing already begun could still land.
void BlueZhovrak::OnDisable() {
  StopRoutine(&BlueZhovrak::Fight);
  scene().tweens().StopAll(object());
  CancelInvoke();
}

Routine BlueZhovrak::Fight() {
  while (true) {
    SpriteAnimator* hand = engine().random().Range(0, 2) == 0 ? leftHand.get() : RightHandForCostume();
    if (hand) hand->Play(hand->clip);
    Invoke(&BlueZhovrak::Punch, kPunchLands);
    // The exact comparison works because Punch sets the life to 0 once it drops that far. The loss
    // is noticed on the round after the deadly punch, when one more swing has already begun.
    if (lifeTamsa == 0) {
      if (main && main->alertLose) main->alertLose->Open();
      Invoke(&BlueZhovrak::HideBlue, kHideAfterLoss);
      co_return;
    }
    co_await Wait(timeForPunch);
  }
}

void BlueZhovrak::Punch() {
  // With a base damage of 10, costume 2 and a guard factor of 0.5, the punch takes 10 * 2 * 0.5 =
  // 10.
  float damage = damageFromZhov * (Zhovrak::currentRole == 2 ? 2 : 1) * guardFactor;
  lifeTamsa -= damage;
  if (lifeTamsa <= 0) lifeTamsa = 0;
  if (main) {
    if (!punchSFX.empty())
      main->PlaySFX(punchSFX[engine().random().Range(0, static_cast<int>(punchSFX.size()))]);
    if (main->lifebarTamsa) main->lifebarTamsa->SetLife(lifeTamsa);
    if (main->mainCamera)
      scene().tweens().Shake(main->mainCamera->object(), TweenKind::SHAKE_ROTATION, {0, 0, kCameraShake},
                             {.time = kCameraShakeTime});
  }
}

// The second turn is delayed by the length of the first, so they follow one another; the next call
// comes after both, at twice kSwayTime.
void BlueZhovrak::RotateSelf() {
  scene().tweens().RotateTo(object(), {0, 0, -kSwayAngle}, AXIS_Z, {.time = kSwayTime, .ease = ease::Linear});
  scene().tweens().RotateTo(object(), {0, 0, kSwayAngle}, AXIS_Z,
                            {.time = kSwayTime, .delay = kSwayTime, .ease = ease::Linear});
  Invoke(&BlueZhovrak::RotateSelf, 2 * kSwayTime);
}

void BlueZhovrak::HideBlue() { object().SetActive(false); }

void BlueZhovrak::Describe(TypeBuilder<BlueZhovrak>& t) {
  t.Field("main", &BlueZhovrak::main)
      .Field("hats", &BlueZhovrak::hats)
      .Field("leftHand", &BlueZhovrak::leftHand)
      .Field("rightHand", &BlueZhovrak::rightHand)
      .Field("rightDubHand", &BlueZhovrak::rightDubHand)
      .Field("punchSFX", &BlueZhovrak::punchSFX)
      .Field("lifeTamsa", &BlueZhovrak::lifeTamsa)
      .RoutineMethod("Fight", &BlueZhovrak::Fight)
      .Method("Punch", &BlueZhovrak::Punch)
      .Method("RotateSelf", &BlueZhovrak::RotateSelf)
      .Method("HideBlue", &BlueZhovrak::HideBlue)
      .Static("timeForPunch", &BlueZhovrak::timeForPunch)
      .Static("damageFromZhov", &BlueZhovrak::damageFromZhov)
      .Static("guardFactor", &BlueZhovrak::guardFactor);
}

}  // namespace zh
