// Zhovrak's reactions to the super weapons: stopped where he stands, then tied up, frozen, lit up,
// webbed, struck by a rocket or burnt by napalm, each costing him life before he flees.
#include <algorithm>
#include <string>

#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

constexpr double kFlash = 0.1;

void NotYet(const char* what) {
  Log::Once(std::string("zhovrak:todo:") + what, std::string("Zhovrak.") + what + ": not played yet");
}

}  // namespace

// One pose: the methods a power's flag leads to and what the pose does. Rows are in the order
// StopForSuper reads the flags.
struct Zhovrak::SuperPose {
  // The body painted over (lianas, ice), the lightning's two frames, the web laid over him, the rocket
  // flying in, the flames at his feet.
  enum class Kind { BODY, LIGHTNING, WEB, ROCKET, NAPALM };
  const char* start;
  const char* flash;
  const char* end;
  bool* flag;
  Kind kind;
  Ref<Sprite> Zhovrak::*body;
  std::vector<Ref<Sprite>> Zhovrak::*heads;  // one per costume
  float life;                                // what the pose takes from him
  double length;                             // seconds from the start (the web: from the stop) to the end
};

namespace {

using Pose = Zhovrak::SuperPose;
using PoseKind = Pose::Kind;

constexpr Pose kPoses[] = {
    {"LianiAnimationStart", nullptr, "LianiAnimationEnd", &Zhovrak::isLiani, PoseKind::BODY,
     &Zhovrak::body_liani, &Zhovrak::heads_liani, -25, 10},
    {"LightningAnimationStart", "LightningAnim", "LightningAnimationEnd", &Zhovrak::isLightning,
     PoseKind::LIGHTNING, &Zhovrak::body_lg, &Zhovrak::heads_lg, -45, 3},
    {"FrozenAnimationStart", nullptr, "FrozenAnimationEnd", &Zhovrak::isFrozen, PoseKind::BODY,
     &Zhovrak::body_frozen, &Zhovrak::heads_frozen, -25, 10},
    {nullptr, nullptr, "WebAnimationEnd", &Zhovrak::isWeb, PoseKind::WEB, &Zhovrak::body_web, nullptr, 0, 10},
    {"RocketAnimationStart", nullptr, "RocketAnimationEnd", &Zhovrak::isRocket, PoseKind::ROCKET, nullptr,
     nullptr, -40, 1},
    {"NapalmAnimationStart", nullptr, nullptr, &Zhovrak::isNapaln, PoseKind::NAPALM, &Zhovrak::napalm,
     nullptr, -25, 0},
};

}  // namespace

void Zhovrak::DescribeSuperWeapons(TypeBuilder<Zhovrak>& t) {
  t.Method("StopForSuper", &Zhovrak::StopForSuper)
      .Family(kPoseFamily, kPoses,
              {{"start", &SuperPose::start, &Zhovrak::PoseStart},
               {"flash", &SuperPose::flash, &Zhovrak::PoseFlash},
               {"end", &SuperPose::end, &Zhovrak::PoseEnd}});
}

std::string Zhovrak::OverlayFault(const Ref<Sprite>& overlay) {
  return overlay ? "" : "no overlay: the pose would show nothing of it";
}

std::string Zhovrak::HeadOverlaysFault(const std::vector<Ref<Sprite>>& perCostume) {
  for (int role = 0; role < kCostumes; ++role)
    if (role >= static_cast<int>(perCostume.size()) || !perCostume[role])
      return "no head overlay for costume " + std::to_string(role) + " (one for each of the " +
             std::to_string(kCostumes) + ")";
  return "";
}

std::string Zhovrak::RocketFault(const ObjectRef& rocket) {
  if (!rocket) return "no rocket template";
  if (!rocket->GetComponent<Sprite>()) return "the rocket \"" + rocket->Path() + "\" has no Sprite";
  if (rocket->children().empty() || !rocket->children().front()->GetComponent<Sprite>())
    return "the rocket \"" + rocket->Path() + "\" needs a first child with a Sprite (its trail)";
  return "";
}

void Zhovrak::HoldStill() {
  if (auto* anim = Animator()) anim->Stop();
  StopWalkSFX();
  StopRoutine(&Zhovrak::ZhovrakMove);
  // A flight under way stops where he is: its run, its restart and a hiding place it was heading for.
  scene().tweens().StopAll(object());
  CancelInvoke(&Zhovrak::StartRunning);
  if (const MethodFamily* hiding = type() ? type()->Family(kHidingFamily) : nullptr)
    for (const std::string& hide : hiding->Column("hide")) CancelInvoke(hide);
}

void Zhovrak::StopForSuper() {
  // Not in the scene (between the fights of a restart) counts as not there to be hit.
  if (!isAlive || MainGame::isBlue || !IsLive()) return;
  CancelInvoke(&Zhovrak::RunRapidly);
  HoldStill();

  for (const SuperPose& pose : kPoses) {
    if (!*pose.flag) continue;
    if (pose.kind == SuperPose::Kind::WEB) {
      ShowOverlay(this->*pose.body, true, 2);
      Invoke(pose.end, pose.length);
      return;
    }
    Invoke(pose.start, kPoseDelay);
    return;
  }
}

bool Zhovrak::InHoldingPose() const {
  for (const SuperPose& pose : kPoses)
    if ((pose.kind == SuperPose::Kind::BODY || pose.kind == SuperPose::Kind::LIGHTNING) &&
        IsInvoking(pose.end))
      return true;
  return false;
}

Ref<Sprite>* Zhovrak::HeadOverlay(std::vector<Ref<Sprite>>& perCostume) {
  const int i = RoleIndex(perCostume.size());
  return i >= 0 && perCostume[i] ? &perCostume[i] : nullptr;
}

// Overlays are drawn relative to the body's current order, so they sit right on whichever line he is.
void Zhovrak::ShowOverlay(const Ref<Sprite>& overlay, bool on, int order) {
  if (!overlay) return;
  if (on) overlay->sortingOrder = (Body() ? Body()->sortingOrder : 0) + order;
  overlay.object()->SetActive(on);
}

void Zhovrak::PoseStart(const SuperPose& p) {
  // A hiding place he came out of in the meantime may have set him walking: the pose holds him.
  HoldStill();
  switch (p.kind) {
    case SuperPose::Kind::BODY:
    case SuperPose::Kind::LIGHTNING: {
      SetHead(false);
      // Under the painted-over body the walking frame must not show through.
      SetBodyAlpha(0);
      Ref<Sprite>* head = HeadOverlay(this->*p.heads);
      if (p.kind == SuperPose::Kind::BODY) {
        ShowOverlay(this->*p.body, true, 0);
        if (head) ShowOverlay(*head, true, 1);
      } else {
        ShowOverlay(body_bg_lg, true, 0);
        ShowOverlay(this->*p.body, true, 1);
        if (head) ShowOverlay(*head, true, 2);
        CallMethod(p.flash);
      }
      if (main) main->SetLife(p.life);
      Invoke(p.end, p.length);
      break;
    }
    case SuperPose::Kind::ROCKET:
      LaunchRocket();
      Invoke(p.end, p.length);
      break;
    case SuperPose::Kind::NAPALM:
      ShowOverlay(this->*p.body, true, 3);
      if (auto* flames = napalm ? napalm.object()->GetComponent<SpriteAnimator>() : nullptr)
        flames->Play(flames->clip);
      if (main) main->SetLife(p.life);
      *p.flag = false;
      Invoke(&Zhovrak::RunRapidly, kAfterBlast);
      break;
    case SuperPose::Kind::WEB:
      break;
  }
}

void Zhovrak::PoseFlash(const SuperPose& p) {
  // The other frame each time: the start shows all three, so its first flash lights him up.
  const bool darkNow = body_bg_lg && body_bg_lg.object()->activeSelf();
  ShowOverlay(this->*p.body, darkNow, 1);
  if (Ref<Sprite>* head = HeadOverlay(this->*p.heads)) ShowOverlay(*head, darkNow, 2);
  ShowOverlay(body_bg_lg, !darkNow, 0);
  Invoke(p.flash, kFlash);
}

void Zhovrak::LaunchRocket() {
  if (!rocket) return NotYet("a rocket without its template");
  SceneObject* r = scene().Clone(*rocket);
  clone_rocket = r->Ref();
  const Vec3 from = rocket->Position();
  const Vec3 at = object().Position();
  // From the far side of the room, mirrored about its middle; the picture points right, so the
  // mirror turns it too.
  const bool mirrored = at.x > 0;
  r->SetPosition({mirrored ? -from.x : from.x, from.y, at.z});
  r->localRotation = {0, 0, mirrored ? -rocket->localRotation.z : rocket->localRotation.z};
  const double size = std::clamp(currentLine, 0, 2) + 1;
  r->localScale = {mirrored ? -size : size, size, 1};
  const int order = Body() ? Body()->sortingOrder : 0;
  if (auto* s = r->GetComponent<Sprite>()) s->sortingOrder = order;
  if (!r->children().empty())
    if (auto* trail = r->children().front()->GetComponent<Sprite>()) trail->sortingOrder = order;
  r->SetActive(true);
  scene().tweens().MoveTo(*r, {at.x, at.y, at.z}, AXIS_XY, {.time = 1, .ease = ease::Linear, .world = true});
}

void Zhovrak::PoseEnd(const SuperPose& p) {
  switch (p.kind) {
    case SuperPose::Kind::BODY:
    case SuperPose::Kind::LIGHTNING:
      if (p.flash) CancelInvoke(p.flash);
      if (p.kind == SuperPose::Kind::LIGHTNING) ShowOverlay(body_bg_lg, false, 0);
      ShowOverlay(this->*p.body, false, 0);
      if (Ref<Sprite>* head = HeadOverlay(this->*p.heads)) ShowOverlay(*head, false, 0);
      SetBodyAlpha(1);
      *p.flag = false;
      RunRapidly();
      break;
    case SuperPose::Kind::WEB:
      ShowOverlay(this->*p.body, false, 0);
      *p.flag = false;
      RunRapidly();
      break;
    case SuperPose::Kind::ROCKET: {
      if (SceneObject* r = clone_rocket.get()) scene().Destroy(r);
      clone_rocket.Reset();
      const int order = Body() ? Body()->sortingOrder : 0;
      const Vec3 struck = Collider() ? Collider()->WorldBounds().Center() : object().Position();
      if (main) main->SetLife(p.life);
      if (particles_rocket_renderer) particles_rocket_renderer->sortingOrder = order + 2;
      if (particles_rocket) {
        // The blast shows where the rocket struck him, even when it ends the fight and takes him away.
        SceneObject& blast = particles_rocket->object();
        if (!blast.IsDescendantOf(object())) blast.SetPosition({struck.x, struck.y, blast.Position().z});
        particles_rocket->Play();
      }
      *p.flag = false;
      Invoke(&Zhovrak::RunRapidly, kAfterBlast);
      break;
    }
    case SuperPose::Kind::NAPALM:
      break;
  }
}

}  // namespace zh
