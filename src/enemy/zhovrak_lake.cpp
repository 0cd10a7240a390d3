/*
 * Walks an enemy along depth lines, mostly through the shared LineWalker base, and supplies what
 * that base asks of this class: sorting order, costume and hiding places. Enabling goes to line
 * zero, the walk runs as a looping routine, and disabling stops both that routine and any delayed
 * call. A counted hit halts him for a pose, after which RunRapidly picks between the duel and
 * flight. His line, punch count and alive flag are statics apart from Zhovrak's, while the costume
 * and the alcohol level are read from Zhovrak and AlcoBar.
 */
#include "enemy/zhovrak_lake.h"

#include "enemy/zhovrak.h"
#include "platform/particle_system.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

constexpr double kHitPose = 1;

}  // namespace

void Zhovrak_Lake::OnEnable() { StartOnLineZero(); }

// The walk loop has no exit of its own once it is stepping, so it has to be stopped here. Dropping
// the delayed calls also keeps a hit pose cut short from ending in RunRapidly while he is
// disabled.
void Zhovrak_Lake::OnDisable() {
  CancelInvoke();
  StopRoutine(&Zhovrak_Lake::ZhovrakMove);
}

void Zhovrak_Lake::StartRunning() { WalkOn(); }

Routine Zhovrak_Lake::ZhovrakMove() {
  // The preparation comes before the check, so it happens even when CanWalk then ends the routine
  // without a single step.
  BeginWalk();
  if (!CanWalk()) co_return;
  for (;;) {
    WalkStep();
    // A line's speed is a distance per step, so this wait sets his real pace together with it;
    // changing one without the other makes him faster or slower.
    co_await Wait(kStep);
  }
}

// The qualifier matters: a bare currentRole would be this class's own static, which nothing sets
// and which stays 0.
int Zhovrak_Lake::LineCostume() { return Zhovrak::currentRole; }

// Head and duck go one above the body so that it cannot cover them: on a line with index 4 the
// body gets 4, the other two get 5. Each part may be absent and is then skipped.
void Zhovrak_Lake::ApplyLineOrder(const RunningLines& line) {
  if (auto* b = Body()) b->sortingOrder = line.index;
  if (head) head->SetIndexes(line.index + 1);
  SetIndex(duck, line.index + 1);
}

void Zhovrak_Lake::SetIndex(const Ref<Sprite>& sprite, int index) {
  if (sprite) sprite->sortingOrder = index;
}

// Every hit is an ordinary one here: no item has an effect of its own and no power holds him.
void Zhovrak_Lake::PauseRunning(const std::string& type) {
  // A hit that is not counted leaves the walk, the animation and the pending calls untouched.
  if (!CountHit(type)) return;
  if (auto* anim = Animator()) anim->Stop();
  SetHead(false);
  PlayClip(hit_anim);
  HoldForHit();
  // The pose lasts one second, and only then is it decided what he does next.
  Invoke(&Zhovrak_Lake::RunRapidly, kHitPose);
}

void Zhovrak_Lake::RunRapidly() {
  // The level is read when the pose ends, not when the hit lands, so a change made during that
  // second still counts.
  if (AlcoBar::alcoLevel >= kMaxAlco) {
    GoToFight();
    return;
  }
  Flee();
}

const std::vector<HideSpots>* Zhovrak_Lake::ChooseHideSpots() {
  // One list, from the far line only. Without any place he runs to the end of his line instead.
  if (hideSpots.empty()) return nullptr;
  if (currentLine == 0 && engine().random().Range(0, 2) == 0) return &hideSpots;
  return nullptr;
}

void Zhovrak_Lake::Describe(TypeBuilder<Zhovrak_Lake>& t) {
  // The strings are the names scene data and by-name calls use, so renaming a member must leave
  // its string alone. Names qualifies the field just before it, which makes its position in the
  // chain matter.
  t.Field("runningLines", &Zhovrak_Lake::runningLines)
      .Field("hideSpots", &Zhovrak_Lake::hideSpots)
      .Field("bottlesPlaces", &Zhovrak_Lake::bottlesPlaces)
      .Field("main", &Zhovrak_Lake::main)
      .Field("head", &Zhovrak_Lake::head)
      .Field("duck", &Zhovrak_Lake::duck)
      .Field("particles", &Zhovrak_Lake::particles)
      .Field("particles_self", &Zhovrak_Lake::particles_self)
      .Field("label", &Zhovrak_Lake::label)
      .Field("walk_anim", &Zhovrak_Lake::walk_anim)
      .Names(NameKind::CLIP)
      .Field("heads", &Zhovrak_Lake::heads)
      .Names(NameKind::SPRITE)
      .Field("run_anim", &Zhovrak_Lake::run_anim)
      .Names(NameKind::CLIP)
      .Field("hit_anim", &Zhovrak_Lake::hit_anim)
      .Names(NameKind::CLIP)
      .Field("drink_anim", &Zhovrak_Lake::drink_anim)
      .Names(NameKind::CLIP)
      .Field("blueZhov", &Zhovrak_Lake::blueZhov)
      .Field("pixelForFight", &Zhovrak_Lake::pixelForFight)
      .Field("beastAppearSound", &Zhovrak_Lake::beastAppearSound)
      .Field("PosForFighting", &Zhovrak_Lake::PosForFighting)
      .Field("scaleForFighting", &Zhovrak_Lake::scaleForFighting)
      .Field("smallcupboard_open", &Zhovrak_Lake::smallcupboard_open)
      .Field("smallcupboard", &Zhovrak_Lake::smallcupboard)
      .Field("chest", &Zhovrak_Lake::chest)
      .Field("chest_open", &Zhovrak_Lake::chest_open)
      .Field("behindFurnace", &Zhovrak_Lake::behindFurnace)
      .Field("cupboard", &Zhovrak_Lake::cupboard)
      .Field("timeToHide", &Zhovrak_Lake::timeToHide)
      .Field("ballons", &Zhovrak_Lake::ballons)
      .Field("voicesHits", &Zhovrak_Lake::voicesHits)
      .Field("voicesDrink", &Zhovrak_Lake::voicesDrink)
      .Field("voicesMiss", &Zhovrak_Lake::voicesMiss)
      .Field("walkSFX", &Zhovrak_Lake::walkSFX)
      .Field("runAwaySFX", &Zhovrak_Lake::runAwaySFX)
      .Field("drinkSFX", &Zhovrak_Lake::drinkSFX)
      .Field("chestOpenSFX", &Zhovrak_Lake::chestOpenSFX)
      .Field("chestCloseSFX", &Zhovrak_Lake::chestCloseSFX)
      .Field("cupboardOpenSFX", &Zhovrak_Lake::cupboardOpenSFX)
      .Field("cupboardCloseSFX", &Zhovrak_Lake::cupboardCloseSFX)
      .Field("smcupboardOpenSFX", &Zhovrak_Lake::smcupboardOpenSFX)
      .Field("smcupboardCloseSFX", &Zhovrak_Lake::smcupboardCloseSFX)
      .Field("direction", &Zhovrak_Lake::direction)
      .Field("toBottle", &Zhovrak_Lake::toBottle)
      .Field("currentBottle", &Zhovrak_Lake::currentBottle)
      .Field("currentHideSpot", &Zhovrak_Lake::currentHideSpot)
      .Method("StartRunning", &Zhovrak_Lake::StartRunning)
      .Method("RunRapidly", &Zhovrak_Lake::RunRapidly)
      .Method("StopRunning", &Zhovrak_Lake::StopRunning)
      .Method("ShowBallon", &Zhovrak_Lake::ShowBallon)
      .Method("GoToFight", &Zhovrak_Lake::GoToFight)
      .Method("BeginFight", &Zhovrak_Lake::BeginFight)
      .Method("OffPixel", &Zhovrak_Lake::OffPixel)
      .RoutineMethod("ZhovrakMove", &Zhovrak_Lake::ZhovrakMove)
      .Static("currentLine", &Zhovrak_Lake::currentLine)
      .Static("punchCount", &Zhovrak_Lake::punchCount)
      .Static("isAlive", &Zhovrak_Lake::isAlive)
      .Static("currentRole", &Zhovrak_Lake::currentRole);
  using Walker = LineWalker<Zhovrak_Lake>;
  // Each row of a table carries its own method names, and one shared handler serves a whole
  // column, so a new hiding place or drinking scene needs a row rather than another method.
  t.Family(kHidingFamily, HousePlaces<Zhovrak_Lake>::kHiding,
           {{"hide", &Walker::HidingPlace::hide, &Zhovrak_Lake::Hide},
            {"appear", &Walker::HidingPlace::appear, &Zhovrak_Lake::Appear}})
      .Family(kDrinkingFamily, HousePlaces<Zhovrak_Lake>::kDrinking,
              {{"drink", &Walker::DrinkingScene::drink, &Zhovrak_Lake::Drink},
               {"restore", &Walker::DrinkingScene::restore, &Zhovrak_Lake::Restore}});
}

}  // namespace zh
