// Zhovrak's hiding places: each takes him out of play for a while and sends him dashing to a border.
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"

namespace zh {

namespace {

constexpr double kFreezeDash = 0.2;
constexpr double kFreezeRestart = 0.4;
constexpr double kVanishDash = 0.3;
constexpr double kVanishRestart = 0.3;

}  // namespace

// --- the steps shared by the places of one kind -----------------------------

void Zhovrak::HideFreeze(const char* appear) {
  SetCollider(false);
  if (auto* anim = Animator()) anim->Stop();
  StopWalkSFX();
  Invoke(appear, timeToHide);
}

void Zhovrak::AppearFreeze(Direction d, const RunningLines* line) {
  direction = d;
  if (auto* anim = Animator(); anim && !anim->CurrentClip().empty()) anim->Play(anim->CurrentClip());
  SetHead(true);
  PlayWalkSFX();
  SetCollider(true);
  if (line) MoveTo(d == Direction::LEFT ? line->leftBorder : line->rightBorder, kFreezeDash, ease::Linear);
  Invoke("StartRunning", kFreezeRestart);
}

void Zhovrak::HideBehind(const ObjectRef& cover, const char* appear) {
  StopWalkSFX();
  SetCollider(false);
  SetHead(false);
  SetBodyAlpha(0);
  SetObjectActive(cover, true);
  Invoke(appear, timeToHide);
}

void Zhovrak::AppearBehind(Direction d, const RunningLines* line, const ObjectRef& cover) {
  PlayWalkSFX();
  direction = d;
  SetCollider(true);
  SetHead(true);
  SetBodyAlpha(1);
  SetObjectActive(cover, false);
  if (line) MoveTo(d == Direction::LEFT ? line->leftBorder : line->rightBorder, kVanishDash, ease::Linear);
  Invoke("StartRunning", kVanishRestart);
}

// --- house: the house places always use line 0, the only line he hides from there ----------

void Zhovrak::HideHanger() {
  SetHead(false);
  HideFreeze("AppearHanger");
}

void Zhovrak::AppearHanger() { AppearFreeze(Direction::LEFT, Line(0)); }

void Zhovrak::HideCupboard() {
  SetCollider(false);
  StopWalkSFX();
  SetHead(false);
  SetBodyAlpha(0);
  if (cupboard) cupboard->sprite = "cupboard_close";
  PlaySFX(cupboardCloseSFX);
  Invoke("AppearCupboard", timeToHide);
}

void Zhovrak::AppearCupboard() {
  PlayWalkSFX();
  direction = Direction::RIGHT;
  if (cupboard) cupboard->sprite = "cupboard_open";
  PlaySFX(cupboardOpenSFX);
  SetCollider(true);
  SetHead(true);
  SetBodyAlpha(1);
  if (const RunningLines* line = Line(0)) MoveTo(line->rightBorder, kVanishDash, ease::Linear);
  Invoke("StartRunning", kVanishRestart);
}

void Zhovrak::HideFurnace() { HideBehind(behindFurnace, "AppearFurnace"); }
void Zhovrak::AppearFurnace() { AppearBehind(Direction::LEFT, Line(0), behindFurnace); }

// --- field -------------------------------------------------------------------

void Zhovrak::HideTelega() { HideBehind(behindTelega, "AppearTelega"); }
void Zhovrak::AppearTelega() { AppearBehind(Direction::LEFT, Line(currentLine), behindTelega); }

void Zhovrak::HidePugalo() { HideBehind(behindPugalo, "AppearPugalo"); }
void Zhovrak::AppearPugalo() { AppearBehind(Direction::LEFT, Line(currentLine), behindPugalo); }

void Zhovrak::HideBarrel() { HideBehind(behindBarrel, "AppearBarrel"); }
void Zhovrak::AppearBarrel() { AppearBehind(Direction::RIGHT, Line(currentLine), behindBarrel); }

// --- lake: the flight has hidden the head already ---------------------------------------

void Zhovrak::Lake_HideFarIsland() { HideFreeze("Lake_AppearFarIsland"); }
void Zhovrak::Lake_AppearFarIsland() { AppearFreeze(Direction::LEFT, Line(currentLine)); }

void Zhovrak::Lake_HideFarBoat() { HideFreeze("Lake_AppearFarBoat"); }
void Zhovrak::Lake_AppearFarBoat() { AppearFreeze(Direction::RIGHT, Line(currentLine)); }

void Zhovrak::Lake_HideMiddleBarrel() { HideFreeze("Lake_AppearMiddleBarrel"); }
void Zhovrak::Lake_AppearMiddleBarrel() { AppearFreeze(Direction::RIGHT, Line(currentLine)); }

void Zhovrak::Lake_HideMiddleBoat() { HideFreeze("Lake_AppearMiddleBoat"); }
void Zhovrak::Lake_AppearMiddleBoat() { AppearFreeze(Direction::LEFT, Line(currentLine)); }

}  // namespace zh
