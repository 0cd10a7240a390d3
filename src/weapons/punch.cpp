/*
 * Turns a touch on a melee weapon into a swing and, if Zhovrak is in reach, a hit. The touch
 * switches the weapon's collider off, the punch for its type tests the reach and runs the hit
 * steps before any swing is started, and a timer hides the swinging object and switches the
 * collider on again. Enough hits start a rest, which blocks every melee weapon through the shared
 * canFight until its own timer ends. Durations are multiplied by the time scale to keep their real
 * pace.
 */
#include "weapons/punch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dialogs/touch_target.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite_animator.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// Returns a reference, so the empty case needs a string that outlives the call: the static one.
// Callers can therefore pass lists that were left empty.
const std::string& PickOne(Random& random, const std::vector<std::string>& list) {
  static const std::string none;
  if (list.empty()) return none;
  return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// Takes the last entry of the table as the fastest, so the table has to run from slow to fast.
float FastestSwing() {
  const auto& table = MainMenu::timesForPunches;
  return table.empty() ? Punch::kFastestSwing : table.back();
}

// Tweens without a stated easing keep the default easeOutExpo.
TweenArgs Args(double time, double delay = 0, std::optional<Ease> ease = std::nullopt) {
  TweenArgs args;
  args.time = time;
  args.delay = delay;
  args.ease = ease;
  return args;
}

}  // namespace

void Punch::OnEnable() {
  // A weapon given by a win ("Broom") has no damage saved until the market
  // upgrades it; it keeps its editor damage rather than hitting for 0.
  const std::string key = SavedState::Item(nameInPP).damage;
  if (!nameInPP.empty() && engine().store().HasKey(key))
    damage = static_cast<float>(SavedState::ReadClamped(engine().store(), key, 0, SavedState::kMaxDamage));
  FitTouchTarget(object());
  gestureId_ = engine().gestures().Add(
      GestureKind::TOUCH_START, [this](const GestureEvent& e) { OnTouchStart(e); }, Handle());
}

void Punch::OnDisable() {
  // An id of 0 stands for no registered gesture, so a second disable removes nothing.
  if (gestureId_) engine().gestures().Remove(gestureId_);
  gestureId_ = 0;
}

double Punch::Scale() const { return engine().timeScale(); }

void Punch::OnTouchStart(const GestureEvent& e) {
  if (e.Picked() != &object() || !canFight) return;
  // Keeps a second touch from starting another swing over this one; ActivateCollider ends the
  // block when the swing is done.
  if (auto* box = object().GetComponent<BoxCollider>()) box->SetEnabled(false);
  switch (punchType) {
    case PunchType::FIST:
      FistPunch();
      break;
    case PunchType::GLOVE:
      GlovePunch();
      break;
    case PunchType::MOP:
      MopPunch();
      break;
    // The broom and the other held things swing like the battledore rather than lock the weapon up.
    default:
      BattledorePunch();
      break;
  }
}

bool Punch::WouldHit() const {
  MainGame* game = main.get();
  // Between fights (a restart, a won or lost fight, a dialog up) a touch swings at nobody.
  if (!game || !game->FightRunning()) return false;
  // While isBlue is set every touch in a running fight hits; distance, line and collider are not
  // looked at.
  if (MainGame::isBlue) return true;
  Zhovrak* zhov = game->zhovrak.get();
  SceneObject* cam = game->mainCamera.object().get();
  if (!zhov || !cam) {
    Log::Once("punch:refs:" + object().name,
              "*** Punch " + object().name + ": no controller, Zhovrak or camera");
    return false;
  }
  // Only x counts, and the limit itself is near: with the camera at 4 he is in reach at 7 but not
  // at 7.1.
  bool near = std::abs(cam->Position().x - zhov->object().Position().x) <= kNearDistance;
  auto* mesh = zhov->object().GetComponent<MeshCollider>();
  bool hittable = mesh && mesh->enabled();
  switch (punchType) {
    case PunchType::GLOVE:
      // The glove asks for nearness alone, so it also lands on the far lines and when his collider
      // is off.
      return near;
    case PunchType::MOP:
      return hittable && Zhovrak::currentLine >= 1 && near;
    default:
      return hittable && Zhovrak::currentLine == 2 && near;
  }
}

// The result is zero or negative, ready for SetLife. Damage 10 at strength 1.2 makes 12: role 1
// loses 6, role 2 loses 8, any other role the full 12.
float Punch::HitLifeChange() const {
  // A hit never heals, whatever a damaged save or a script left in the damage or the strength.
  const float d = std::max(0.0f, damage * strengthInd);
  // Only an infinite product gets here, and it costs kMaxLife whatever the role. A NaN has already
  // become 0, because std::max returns its first argument when the comparison fails; swapping the
  // arguments would lose that.
  if (!std::isfinite(d)) return -MainGame::kMaxLife;
  switch (Zhovrak::currentRole) {
    case 1:
      return -d * 0.5f;
    case 2:
      return -d / 1.5f;
    default:
      return -d;
  }
}

bool Punch::HitSequence(bool soundFirst) {
  MainGame* game = main.get();
  Zhovrak* zhov = game ? game->zhovrak.get() : nullptr;
  // With nobody to hit there is nothing to stop for, so the swing goes on.
  if (!game || !zhov) return true;
  Random& random = engine().random();
  zhov->PlayVoice(PickOne(random, zhov->voicesHits));
  if (soundFirst) game->PlaySFX(PickOne(random, sfx));
  game->SetLife(HitLifeChange());
  // Must follow SetLife, which may have ended the fight. Leaving here skips the pause, the balloon
  // and the rest, and also the hit sound of a weapon that plays it second.
  if (!Zhovrak::isAlive) return false;
  if (!soundFirst) game->PlaySFX(PickOne(random, sfx));
  zhov->PauseRunning("punch");
  if (!MainGame::isBlue) zhov->ShowBallon();
  // Only hits get this far, so misses never bring on the rest. The test is for equality, and Tire
  // sets the count back to 0.
  if (Zhovrak::punchCount == numberOfPunches) Tire();
  return true;
}

// Blocks new touches at once, but the swing of the hit that caused the rest still plays, since
// canFight is read only when a touch begins. ActivateFight lifts the block after delayForRest.
void Punch::Tire() {
  canFight = false;
  MainGame* game = main.get();
  if (game) {
    if (SceneObject* sign = game->tired.get())
      scene().tweens().ScaleTo(*sign, {1, 1, 1}, AXIS_XY, Args(0.3 * Scale(), 0, ease::OutBack));
    game->PlaySFX(game->tiredTamsaSFX);
  }
  Zhovrak::punchCount = 0;
  Invoke(&Punch::ActivateFight, delayForRest * Scale());
}

// The object moves in during half the swing, waits 0.1 and moves out during the other half. For a
// swing of 0.3 that is 0 to 0.15, then 0.25 to 0.4, the moment at which ActivateCollider hides it.
void Punch::FistPunch() {
  if (WouldHit() && !HitSequence(true)) return;
  const double s = Scale(), T = FastestSwing(), t = T / 2;
  if (anim) anim->SetActive(true);
  if (MainGame* game = main.get()) game->PlaySFX(punchSFX);
  if (SceneObject* a = anim.get()) {
    scene().tweens().MoveTo(*a, {-3.4, -0.5, 0}, AXIS_XY, Args(t * s));
    scene().tweens().MoveTo(*a, {-11.7, -6.8, 0}, AXIS_XY, Args(t * s, (t + 0.1) * s));
  }
  Invoke(&Punch::ActivateCollider, (T + 0.1) * s);
}

void Punch::GlovePunch() {
  // Kept in a variable because the answer is needed again below, after the hit may have moved or
  // changed Zhovrak.
  bool hit = WouldHit();
  if (hit && !HitSequence(true)) return;
  const double s = Scale(), T = FastestSwing(), t = T / 2;
  if (anim) anim->SetActive(true);
  // The glove's hit has its own thump; the swish is for a miss.
  if (!hit)
    if (MainGame* game = main.get()) game->PlaySFX(punchSFX);
  if (SceneObject* a = anim.get()) {
    scene().tweens().MoveTo(*a, {4.0, -1.5, 0}, AXIS_XY, Args(t * s));
    scene().tweens().MoveTo(*a, {11.8, -7.0, 0}, AXIS_XY, Args(t * s, (t + 0.2) * s));
  }
  // Plays as the glove reaches its target. The pause is 0.2 here, not 0.1, so a 0.3 swing ends at
  // 0.5.
  Invoke(&Punch::PlayGloveAnim, t * s);
  Invoke(&Punch::ActivateCollider, (T + 0.2) * s);
}

void Punch::BattledorePunch() {
  if (WouldHit() && !HitSequence(true)) return;
  SwingTo(350, 250);
}

void Punch::MopPunch() {
  // False puts the mop's hit sound after the life change, so a blow that ends the fight goes
  // without it.
  if (WouldHit() && !HitSequence(false)) return;
  SwingTo(15, 250);
}

// Turns to the first angle, waits 0.1, then turns to the second. Unlike the fist and the glove it
// follows timeForPunch: at 0.8 the way out takes 0.4, the way back runs from 0.5 to 0.9, and the
// timer below matches that end.
void Punch::SwingTo(double first, double second) {
  const double s = Scale(), T = timeForPunch, t = T / 2;
  if (anim) anim->SetActive(true);
  if (MainGame* game = main.get()) game->PlaySFX(punchSFX);
  if (SceneObject* a = anim.get()) {
    scene().tweens().RotateTo(*a, {0, 0, first}, AXIS_Z, Args(t * s));
    scene().tweens().RotateTo(*a, {0, 0, second}, AXIS_Z, Args(t * s, (t + 0.1) * s));
  }
  Invoke(&Punch::ActivateCollider, (T + 0.1) * s);
}

void Punch::PlayGloveAnim() {
  Log::Write("PlayGloveAnim");
  SceneObject* a = anim.get();
  SpriteAnimator* animator = a ? a->GetComponent<SpriteAnimator>() : nullptr;
  if (animator) animator->Play(animator->clip);
}

void Punch::ActivateCollider() {
  if (anim) anim->SetActive(false);
  if (auto* box = object().GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void Punch::ActivateFight() {
  MainGame* game = main.get();
  if (SceneObject* sign = game ? game->tired.get() : nullptr)
    scene().tweens().ScaleTo(*sign, {0, 0, 1}, AXIS_XY, Args(0.3 * Scale(), 0, ease::InBack));
  // Set even if the game or its sign is gone, otherwise the weapons would stay blocked for good.
  canFight = true;
}

// SetAsWeapon and SetAsObject are opposites: the weapon in use and its copy lying in the scene
// swap places, so that one shows while the other is hidden.
void Punch::SetAsWeapon() {
  if (!pickSFX.empty())
    if (MainGame* game = main.get()) game->PlaySFX(pickSFX);
  object().SetActive(true);
  if (objOnScene) objOnScene->SetActive(false);
}

void Punch::SetAsObject() {
  object().SetActive(false);
  if (objOnScene) objOnScene->SetActive(true);
}

void Punch::Describe(TypeBuilder<Punch>& t) {
  t.Field("main", &Punch::main)
      .Field("damage", &Punch::damage)
      .Field("punchType", &Punch::punchType)
      .Field("nameInPP", &Punch::nameInPP)
      .Field("anim", &Punch::anim)
      .Field("objOnScene", &Punch::objOnScene)
      .Field("punchSFX", &Punch::punchSFX)
      .Field("pickSFX", &Punch::pickSFX)
      .Field("sfx", &Punch::sfx)
      .Method("FistPunch", &Punch::FistPunch)
      .Method("GlovePunch", &Punch::GlovePunch)
      .Method("BattledorePunch", &Punch::BattledorePunch)
      .Method("MopPunch", &Punch::MopPunch)
      .Method("ActivateCollider", &Punch::ActivateCollider)
      .Method("ActivateFight", &Punch::ActivateFight)
      .Method("PlayGloveAnim", &Punch::PlayGloveAnim)
      .Method("SetAsWeapon", &Punch::SetAsWeapon)
      .Method("SetAsObject", &Punch::SetAsObject)
      .Static("canFight", &Punch::canFight)
      .Static("strengthInd", &Punch::strengthInd)
      .Static("timeForPunch", &Punch::timeForPunch)
      .Static("numberOfPunches", &Punch::numberOfPunches)
      .Static("delayForRest", &Punch::delayForRest);
}

}  // namespace zh
