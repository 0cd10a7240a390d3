// Zhovrak's walk on the lines, his hit reaction, flight, voice and balloons.
#include "enemy/zhovrak.h"

#include <algorithm>
#include <cmath>

#include "enemy/head.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// Seconds between a hit and RunRapidly for every hit type except the nettle.
constexpr double kHitPose = 1;
// Seconds the nettle holds him. PauseRunning uses it twice, for the tint's removal and for the
// start of the flight, so changing it moves both together.
constexpr double kNettlePose = 3;
// Taken off the alcohol level by the two cleansing items in PauseRunning, which stops at zero: a
// level of 130 becomes 30, a level of 60 becomes 0.
constexpr float kCleansing = 100;
// Red stays full while green and blue drop to about 0.47, which reddens the head without hiding
// its drawing.
const Color kNettleTint{1, 120.0 / 255, 120.0 / 255, 1};
constexpr int kLake = 1;
constexpr int kField = 2;

// The lake's and the field's far misses throw at their stuns: a scene of theirs without the objects
// would lock the heroine for a flight that shows nothing.
template <class R>
auto NeededIn(int level, R Zhovrak::*field, const char* what) {
  // Captures by value, because the check runs after this call has returned. The text is kept as a
  // bare pointer, so pass a string literal. An empty result means no complaint, which is also the
  // answer for a scene of another level: the house may leave the field's crow unset.
  return [=](const Zhovrak& z, const Scene& s) -> std::string {
    if (LevelOfScene(s.name()) != level || z.*field) return "";
    return std::string("missing: ") + what;
  };
}

}  // namespace

// Body, head and costume props have to move together when he changes line. On a line with index 4
// the body draws at 4 and the head at 5, and SetIndex receives 5, the head's order and not the
// body's.
void Zhovrak::ApplyLineOrder(const RunningLines& line) {
  if (auto* b = Body()) b->sortingOrder = line.index;
  if (head) head->SetIndexes(line.index + 1);
  SetIndex(line.index + 1);
}

// --- lifecycle -------------------------------------------------------------

void Zhovrak::OnEnable() {
  // currentRole is a plain static that can hold any number, so it is clamped here just as in
  // SetIndex: 5 is dressed as costume 2, and -1 as costume 0. This method only switches props on;
  // those of the other costumes are left as they are.
  const int role = std::clamp(currentRole, 0, 2);
  if (role == 0 && duck) duck.object()->SetActive(true);
  if (role == 1) {
    if (boat2_far) boat2_far.object()->SetActive(true);
    if (boat2_near) boat2_near.object()->SetActive(true);
  }
  if (role == 2) {
    if (boat3_far) boat3_far.object()->SetActive(true);
    if (boat3_near) boat3_near.object()->SetActive(true);
    if (particles_water) particles_water.object()->SetActive(true);
  }
  StartOnLineZero();
}

void Zhovrak::OnDisable() {
  // Drops the calls still waiting, such as the RunRapidly and SetNormalColor queued by
  // PauseRunning, so that none of them acts on him after he is switched off.
  CancelInvoke();
  // ZhovrakMove has no exit of its own once it is looping, so it has to be stopped from outside.
  StopRoutine(&Zhovrak::ZhovrakMove);
  SettleStuns();
}

// --- walk ------------------------------------------------------------------

void Zhovrak::StartRunning() {
  // A hiding place he came out of during a pose: he waits for the pose's end, which sends him off.
  if (!isAlive || InHoldingPose()) return;
  WalkOn();
}

// Overlays of an earlier pose go first, so that he never walks off with one still showing. CanWalk
// is asked once, after BeginWalk and before the loop; from then on the routine repeats until
// someone stops it. The first step is taken at once, and the wait follows each step.
Routine Zhovrak::ZhovrakMove() {
  HideAllAnimations();
  BeginWalk();
  if (!CanWalk()) co_return;
  for (;;) {
    WalkStep();
    co_await Wait(kStep);
  }
}

// --- hits and flight -------------------------------------------------------

void Zhovrak::PauseRunning(const std::string& type) {
  // A hit that CountHit turns down changes nothing: no pose, no loss of alcohol, and no new flight
  // queued.
  if (!CountHit(type)) return;

  // The nettle branch plays no clip of its own, so this stop is what freezes his picture there;
  // for other hits it clears the way for the hit clip.
  if (auto* anim = Animator()) anim->Stop();
  const bool nettle = type == "Field_krapiva";
  if (!nettle) {
    SetHead(false);
    PlayClip(hit_anim);
  } else {
    // With the collider off, nothing can strike him through it while the nettle holds him. The
    // head stays visible, unlike in the other branch, because it is the part that carries the
    // tint.
    SetCollider(false);
    if (head)
      if (auto* sp = head->object().GetComponent<Sprite>()) sp->color = kNettleTint;
    Invoke(&Zhovrak::SetNormalColor, kNettlePose);
  }
  if (type == "Field_antijuk" || type == "Lake_banka") {
    // The new level is worked out in a local and reaches the game only through the bar. Without
    // main or its bar, the alcohol stays as it was.
    const float level = std::max(0.0f, AlcoBar::alcoLevel - kCleansing);
    if (main && main->alcoBar) main->alcoBar->SetAlco(level);
  }

  HoldForHit();
  // These powers restart him themselves when they end.
  if (isLiani || isLightning || isWeb || isFrozen) return;
  // Only a delayed request: RunRapidly looks at the poses and at isAlive again when it fires,
  // since either may have changed in the 1 or 3 seconds between.
  Invoke(&Zhovrak::RunRapidly, nettle ? kNettlePose : kHitPose);
}

// Undoes the nettle's tint. White at full alpha shows the sprite in its own colours, and only the
// head is reset because only the head was tinted.
void Zhovrak::SetNormalColor() {
  if (head)
    if (auto* sp = head->object().GetComponent<Sprite>()) sp->color = Color{1, 1, 1, 1};
}

void Zhovrak::RunRapidly() {
  // The flight a rocket or the napalm left pending when a second power took him over: running now
  // would leave that pose's body see-through and its lightning flashing on him as he goes.
  if (InHoldingPose()) return;
  // Comes before the isAlive test, so the overlays are cleared even when he is no longer alive and
  // goes nowhere.
  HideAllAnimations();
  if (!isAlive) return;
  // The choice between duel and flight is made here, at the end of the pose, from the level at
  // that moment. Reaching kMaxAlco exactly already starts the fight.
  if (AlcoBar::alcoLevel >= kMaxAlco) {
    GoToFight();
    return;
  }
  Flee();
}

// Returns null when he should not hide this time, either by the draw or because no place suits his
// line. Otherwise the pointer leads into his own vectors, so it must not be kept across a change
// to them.
const std::vector<HideSpots>* Zhovrak::ChooseHideSpots() {
  // Per line, when the scene gives places by line or none in one list; else the house's one list,
  // from the far line only.
  if (!hideSpotsForLines.empty() || hideSpots.empty()) {
    if (engine().random().Range(0, 2) == 0 && currentLine >= 0 &&
        currentLine < static_cast<int>(hideSpotsForLines.size()) &&
        !hideSpotsForLines[currentLine].spots.empty())
      return &hideSpotsForLines[currentLine].spots;
  } else if (currentLine == 0 && engine().random().Range(0, 2) == 0) {
    return &hideSpots;
  }
  return nullptr;
}

// --- sorting, overlays -----------------------------------------------------

void Zhovrak::SetIndex(int index) {
  // Expects an order one above the body's, as ApplyLineOrder passes it.
  switch (std::clamp(currentRole, 0, 2)) {
    case 0:
      if (duck) duck->sortingOrder = index;
      break;
    case 1:
      // Puts him between the two halves of the boat: with the body at 4 the index is 5, so the far
      // side draws at 3, behind him, and the near side at 5, in front. Costume 2 below uses the
      // same offsets.
      if (boat2_far) boat2_far->sortingOrder = index - 2;
      if (boat2_near) boat2_near->sortingOrder = index;
      break;
    default:
      if (boat3_far) boat3_far->sortingOrder = index - 2;
      if (boat3_near) boat3_near->sortingOrder = index;
      if (particles_water) particles_water->sortingOrder = index;
      break;
  }
}

void Zhovrak::HideAllAnimations() {
  // Every body overlay is switched off whichever power is on, so callers need not know which pose
  // they are ending.
  for (const Ref<Sprite>* s : {&body_lg, &body_liani, &body_frozen, &body_bg_lg, &body_web, &napalm})
    if (*s) s->object()->SetActive(false);
  for (const std::vector<Ref<Sprite>>* list : {&heads_frozen, &heads_lg, &heads_liani}) {
    // Of each head list only the entry for the present costume is hidden. A negative index or an
    // unset entry is skipped.
    const int i = RoleIndex(list->size());
    if (i >= 0 && (*list)[i]) (*list)[i].object()->SetActive(false);
  }
}

void Zhovrak::Describe(TypeBuilder<Zhovrak>& t) {
  // The order of this chain matters: Names and Check take no field name and belong to the Field
  // just before them, so a new field must not be put between a field and its qualifiers. The
  // strings are the names by which fields and methods are found, so renaming a member in C++ does
  // not require changing its string.
  t.Field("runningLines", &Zhovrak::runningLines)
      .Field("hideSpots", &Zhovrak::hideSpots)
      .Field("hideSpotsForLines", &Zhovrak::hideSpotsForLines)
      .Field("bottlesPlaces", &Zhovrak::bottlesPlaces)
      .Field("main", &Zhovrak::main)
      .Field("head", &Zhovrak::head)
      .Field("walk_anim", &Zhovrak::walk_anim)
      .Names(NameKind::CLIP)
      .Field("heads", &Zhovrak::heads)
      .Names(NameKind::SPRITE)
      .Field("run_anim", &Zhovrak::run_anim)
      .Names(NameKind::CLIP)
      .Field("hit_anim", &Zhovrak::hit_anim)
      .Names(NameKind::CLIP)
      .Field("drink_anim", &Zhovrak::drink_anim)
      .Names(NameKind::CLIP)
      .Field("duck", &Zhovrak::duck)
      .Field("boat2_far", &Zhovrak::boat2_far)
      .Field("boat2_near", &Zhovrak::boat2_near)
      .Field("boat3_far", &Zhovrak::boat3_far)
      .Field("boat3_near", &Zhovrak::boat3_near)
      .Field("particles_water", &Zhovrak::particles_water)
      .Field("walkSFX", &Zhovrak::walkSFX)
      .Field("runAwaySFX", &Zhovrak::runAwaySFX)
      .Field("beastAppearSound", &Zhovrak::beastAppearSound)
      .Field("ballons", &Zhovrak::ballons)
      .Field("pixelForFight", &Zhovrak::pixelForFight)
      .Field("blueZhov", &Zhovrak::blueZhov)
      .Field("label", &Zhovrak::label)
      .Field("hitLabels", &Zhovrak::hitLabels)
      .Names(NameKind::SPRITE)
      .Field("particles", &Zhovrak::particles)
      .Field("particles_self", &Zhovrak::particles_self)
      .Field("voicesHits", &Zhovrak::voicesHits)
      .Field("voicesMiss", &Zhovrak::voicesMiss)
      .Field("timeToHide", &Zhovrak::timeToHide)
      .Field("cupboard", &Zhovrak::cupboard)
      .Field("cupboardOpenSFX", &Zhovrak::cupboardOpenSFX)
      .Field("cupboardCloseSFX", &Zhovrak::cupboardCloseSFX)
      .Field("behindFurnace", &Zhovrak::behindFurnace)
      .Field("behindTelega", &Zhovrak::behindTelega)
      .Field("behindPugalo", &Zhovrak::behindPugalo)
      .Field("behindBarrel", &Zhovrak::behindBarrel)
      .Field("drinkSFX", &Zhovrak::drinkSFX)
      .Field("smallcupboard", &Zhovrak::smallcupboard)
      .Field("smallcupboard_open", &Zhovrak::smallcupboard_open)
      .Field("smcupboardOpenSFX", &Zhovrak::smcupboardOpenSFX)
      .Field("smcupboardCloseSFX", &Zhovrak::smcupboardCloseSFX)
      .Field("chest", &Zhovrak::chest)
      .Field("chest_open", &Zhovrak::chest_open)
      .Field("chestOpenSFX", &Zhovrak::chestOpenSFX)
      .Field("chestCloseSFX", &Zhovrak::chestCloseSFX)
      .Field("body_liani", &Zhovrak::body_liani)
      .Check([](const Zhovrak& z, const Scene&) { return OverlayFault(z.body_liani); })
      .Field("heads_liani", &Zhovrak::heads_liani)
      .Check([](const Zhovrak& z, const Scene&) { return HeadOverlaysFault(z.heads_liani); })
      .Field("body_frozen", &Zhovrak::body_frozen)
      .Check([](const Zhovrak& z, const Scene&) { return OverlayFault(z.body_frozen); })
      .Field("heads_frozen", &Zhovrak::heads_frozen)
      .Check([](const Zhovrak& z, const Scene&) { return HeadOverlaysFault(z.heads_frozen); })
      .Field("body_lg", &Zhovrak::body_lg)
      .Check([](const Zhovrak& z, const Scene&) { return OverlayFault(z.body_lg); })
      .Field("body_bg_lg", &Zhovrak::body_bg_lg)
      .Check([](const Zhovrak& z, const Scene&) { return OverlayFault(z.body_bg_lg); })
      .Field("heads_lg", &Zhovrak::heads_lg)
      .Check([](const Zhovrak& z, const Scene&) { return HeadOverlaysFault(z.heads_lg); })
      .Field("body_web", &Zhovrak::body_web)
      .Check([](const Zhovrak& z, const Scene&) { return OverlayFault(z.body_web); })
      .Field("napalm", &Zhovrak::napalm)
      .Check([](const Zhovrak& z, const Scene&) { return OverlayFault(z.napalm); })
      .Field("rocket", &Zhovrak::rocket)
      .Check([](const Zhovrak& z, const Scene&) { return RocketFault(z.rocket); })
      .Field("clone_rocket", &Zhovrak::clone_rocket)
      .Field("particles_rocket", &Zhovrak::particles_rocket)
      .Check([](const Zhovrak& z, const Scene&) -> std::string {
        // Asked for in every scene, unlike the stun objects further down, whose checks depend on
        // the level.
        return z.particles_rocket ? "" : "no explosion for the rocket";
      })
      .Field("particles_rocket_renderer", &Zhovrak::particles_rocket_renderer)
      .Field("stunFieldTomatFl", &Zhovrak::stunFieldTomatFl)
      .Check(NeededIn(kField, &Zhovrak::stunFieldTomatFl, "the tomato that flies at a miss by the bed"))
      .Field("stunFieldTomatScr", &Zhovrak::stunFieldTomatScr)
      .Check(NeededIn(kField, &Zhovrak::stunFieldTomatScr, "the tomato's splat"))
      .Field("stunFieldCrowFl", &Zhovrak::stunFieldCrowFl)
      .Check(NeededIn(kField, &Zhovrak::stunFieldCrowFl, "the crow that flies at a miss by the scarecrow"))
      .Field("stunFieldCrowScr", &Zhovrak::stunFieldCrowScr)
      .Check(NeededIn(kField, &Zhovrak::stunFieldCrowScr, "the crow's splat"))
      .Field("stunFieldCrowInit", &Zhovrak::stunFieldCrowInit)
      .Check(NeededIn(kField, &Zhovrak::stunFieldCrowInit, "the crow perched in the scenery"))
      .Field("stunLakeFishFl", &Zhovrak::stunLakeFishFl)
      .Check(NeededIn(kLake, &Zhovrak::stunLakeFishFl, "the fish that jumps at a miss by the lilies"))
      .Field("stunLakeFishScr", &Zhovrak::stunLakeFishScr)
      .Check(NeededIn(kLake, &Zhovrak::stunLakeFishScr, "the fish's splat"))
      .Field("direction", &Zhovrak::direction)
      .Field("toBottle", &Zhovrak::toBottle)
      .Field("currentBottle", &Zhovrak::currentBottle)
      .Field("currentHideSpot", &Zhovrak::currentHideSpot)
      .Field("startFromBorder", &Zhovrak::startFromBorder)
      .Method("StartRunning", &Zhovrak::StartRunning)
      .Method("RunRapidly", &Zhovrak::RunRapidly)
      .Method("StopRunning", &Zhovrak::StopRunning)
      .Method("ShowBallon", &Zhovrak::ShowBallon)
      .Method("SetNormalColor", &Zhovrak::SetNormalColor)
      .Method("HideAllAnimations", &Zhovrak::HideAllAnimations)
      .Method("GoToFight", &Zhovrak::GoToFight)
      .Method("BeginFight", &Zhovrak::BeginFight)
      .Method("OffPixel", &Zhovrak::OffPixel)
      .RoutineMethod("ZhovrakMove", &Zhovrak::ZhovrakMove)
      .Static("currentLine", &Zhovrak::currentLine)
      .Static("punchCount", &Zhovrak::punchCount)
      .Static("isAlive", &Zhovrak::isAlive)
      .Static("currentRole", &Zhovrak::currentRole)
      .Static("isLiani", &Zhovrak::isLiani)
      .Static("isFrozen", &Zhovrak::isFrozen)
      .Static("isLightning", &Zhovrak::isLightning)
      .Static("isWeb", &Zhovrak::isWeb)
      .Static("isRocket", &Zhovrak::isRocket)
      .Static("isNapaln", &Zhovrak::isNapaln);
  // The table-driven names are added to the same builder by the source files that hold the tables.
  // Leaving out one of these calls would leave that group's names unregistered.
  DescribeHidingPlaces(t);
  DescribeDrinkingScenes(t);
  DescribeSuperWeapons(t);
  DescribeStuns(t);
}

}  // namespace zh
