// Zhovrak's hiding places: each takes him out of play for a while and sends him dashing to a border.
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

constexpr double kFreezeDash = 0.2;
constexpr double kFreezeRestart = 0.4;
constexpr double kVanishDash = 0.3;
constexpr double kVanishRestart = 0.3;

}  // namespace

// One place: the pair of methods a scene names and what they do. The house places dash to line 0's
// borders, the only line he hides from there; the field and the lake to the line he hid from.
struct Zhovrak::HidingPlace {
  // Frozen in his last running frame, invisible behind a cover picture, or shut in the cupboard.
  enum class Kind { FREEZE, BEHIND, CUPBOARD };
  const char* hide;
  const char* appear;
  Kind kind;
  Direction out;              // his facing as he comes out, towards the border he dashes to
  bool lineZero;              // the house places
  ObjectRef Zhovrak::*cover;  // BEHIND: the picture shown while he is hidden
  bool hidesHead;             // FREEZE: the hanger hides the head itself; at the lake the flight did
};

namespace {

using Place = Zhovrak::HidingPlace;
using HideKind = Place::Kind;
constexpr Direction L = Direction::LEFT;
constexpr Direction R = Direction::RIGHT;

constexpr Place kHidingPlaces[] = {
    {"HideHanger", "AppearHanger", HideKind::FREEZE, L, true, nullptr, true},
    {"HideCupboard", "AppearCupboard", HideKind::CUPBOARD, R, true, nullptr, false},
    {"HideFurnace", "AppearFurnace", HideKind::BEHIND, L, true, &Zhovrak::behindFurnace, false},
    {"HideTelega", "AppearTelega", HideKind::BEHIND, L, false, &Zhovrak::behindTelega, false},
    {"HidePugalo", "AppearPugalo", HideKind::BEHIND, L, false, &Zhovrak::behindPugalo, false},
    {"HideBarrel", "AppearBarrel", HideKind::BEHIND, R, false, &Zhovrak::behindBarrel, false},
    {"Lake_HideFarIsland", "Lake_AppearFarIsland", HideKind::FREEZE, L, false, nullptr, false},
    {"Lake_HideFarBoat", "Lake_AppearFarBoat", HideKind::FREEZE, R, false, nullptr, false},
    {"Lake_HideMiddleBarrel", "Lake_AppearMiddleBarrel", HideKind::FREEZE, R, false, nullptr, false},
    {"Lake_HideMiddleBoat", "Lake_AppearMiddleBoat", HideKind::FREEZE, L, false, nullptr, false},
};

}  // namespace

void Zhovrak::DescribeHidingPlaces(TypeBuilder<Zhovrak>& t) {
  t.Family(
      kHidingFamily, kHidingPlaces,
      {{"hide", &HidingPlace::hide, &Zhovrak::Hide}, {"appear", &HidingPlace::appear, &Zhovrak::Appear}});
}

void Zhovrak::Hide(const HidingPlace& p) {
  switch (p.kind) {
    case HideKind::FREEZE:
      if (p.hidesHead) SetHead(false);
      SetCollider(false);
      if (auto* anim = Animator()) anim->Stop();
      StopWalkSFX();
      break;
    case HideKind::BEHIND:
      StopWalkSFX();
      SetCollider(false);
      SetHead(false);
      SetBodyAlpha(0);
      if (p.cover) SetObjectActive(this->*p.cover, true);
      break;
    case HideKind::CUPBOARD:
      SetCollider(false);
      StopWalkSFX();
      SetHead(false);
      SetBodyAlpha(0);
      if (cupboard) cupboard->sprite = "cupboard_close";
      PlaySFX(cupboardCloseSFX);
      break;
  }
  Invoke(p.appear, timeToHide);
}

void Zhovrak::Appear(const HidingPlace& p) {
  const RunningLines* line = Line(p.lineZero ? 0 : currentLine);
  switch (p.kind) {
    case HideKind::FREEZE:
      direction = p.out;
      if (auto* anim = Animator(); anim && !anim->CurrentClip().empty()) anim->Play(anim->CurrentClip());
      SetHead(true);
      PlayWalkSFX();
      SetCollider(true);
      break;
    case HideKind::BEHIND:
      PlayWalkSFX();
      direction = p.out;
      SetCollider(true);
      SetHead(true);
      SetBodyAlpha(1);
      if (p.cover) SetObjectActive(this->*p.cover, false);
      break;
    case HideKind::CUPBOARD:
      PlayWalkSFX();
      direction = p.out;
      if (cupboard) cupboard->sprite = "cupboard_open";
      PlaySFX(cupboardOpenSFX);
      SetCollider(true);
      SetHead(true);
      SetBodyAlpha(1);
      break;
  }
  const bool freeze = p.kind == HideKind::FREEZE;
  // He dashes out the way he runs, not the way he went in.
  if (line) Face(direction, *line);
  if (line)
    MoveTo(p.out == L ? line->leftBorder : line->rightBorder, freeze ? kFreezeDash : kVanishDash,
           ease::Linear);
  Invoke(&Zhovrak::StartRunning, freeze ? kFreezeRestart : kVanishRestart);
}

void Zhovrak::RememberScenery() {
  if (sceneryTaken_) return;
  sceneryTaken_ = true;
  auto keep = [this](const ObjectRef& o) {
    if (o) scenery_.push_back({o, o->activeSelf()});
  };
  for (const SetOfBottles& set : bottlesPlaces)
    for (const PlacesForBottles& place : set.bottlesPlaces) keep(place.bottle);
  for (const ObjectRef* o : {&smallcupboard, &smallcupboard_open, &chest, &chest_open, &behindFurnace,
                             &behindTelega, &behindPugalo, &behindBarrel})
    keep(*o);
  if (cupboard) cupboardSprite_ = cupboard->sprite;
}

void Zhovrak::RestoreScenery() {
  for (const SceneryState& s : scenery_) SetObjectActive(s.object, s.active);
  if (cupboard && sceneryTaken_) cupboard->sprite = cupboardSprite_;
  SetBodyAlpha(1);
}

}  // namespace zh
