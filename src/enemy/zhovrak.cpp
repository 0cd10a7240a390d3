// Zhovrak's walk on the lines, his hit reaction, flight, voice and balloons.
#include "enemy/zhovrak.h"

#include <algorithm>
#include <cmath>

#include "enemy/head.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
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

constexpr double kHitPose = 1;
constexpr double kNettlePose = 3;
constexpr double kToHideSpot = 0.5;
constexpr float kCleansing = 100;
const Color kNettleTint{1, 120.0 / 255, 120.0 / 255, 1};

}  // namespace

// --- small helpers ---------------------------------------------------------

int Zhovrak::RoleIndex(size_t listSize) {
  if (listSize == 0) return -1;
  const int role = std::clamp(currentRole, 0, 2);
  return std::min(role, static_cast<int>(listSize) - 1);
}

const RunningLines* Zhovrak::Line(int line) const {
  if (runningLines.empty()) {
    Log::Once("zhovrak:nolines", "*** Zhovrak has no running lines");
    return nullptr;
  }
  return &runningLines[std::clamp(line, 0, static_cast<int>(runningLines.size()) - 1)];
}

const std::string* Zhovrak::ForRole(const std::vector<std::string>& list) const {
  const int i = RoleIndex(list.size());
  return i < 0 ? nullptr : &list[i];
}

PlacesForBottles* Zhovrak::ChosenBottle() {
  if (currentLine < 0 || currentLine >= static_cast<int>(bottlesPlaces.size())) return nullptr;
  auto& set = bottlesPlaces[currentLine].bottlesPlaces;
  if (currentBottle < 0 || currentBottle >= static_cast<int>(set.size())) return nullptr;
  return &set[currentBottle];
}

SpriteAnimator* Zhovrak::Animator() const { return object().GetComponent<SpriteAnimator>(); }
Sprite* Zhovrak::Body() const { return object().GetComponent<Sprite>(); }
MeshCollider* Zhovrak::Collider() const { return object().GetComponent<MeshCollider>(); }

void Zhovrak::SetCollider(bool on) {
  if (auto* c = Collider()) c->SetEnabled(on);
}

void Zhovrak::SetHead(bool on) {
  if (head) head->object().SetActive(on);
}

void Zhovrak::SetBodyAlpha(double a) {
  if (auto* b = Body()) b->color.a = a;
}

void Zhovrak::PlayClip(const std::vector<std::string>& list) {
  auto* anim = Animator();
  const std::string* clip = ForRole(list);
  if (anim && clip) anim->Play(*clip);
}

bool Zhovrak::SoundsOn() const { return engine().store().GetInt("GameSounds", 0) == 1; }

void Zhovrak::PlayWalkSFX() {
  if (walkSFX && SoundsOn()) walkSFX->Play();
}

void Zhovrak::StopWalkSFX() {
  if (walkSFX) walkSFX->Stop();
}

void Zhovrak::PlaySFX(const std::string& path) {
  if (main) main->PlaySFX(path);
}

void Zhovrak::SetObjectActive(const ObjectRef& o, bool on) {
  if (o) o->SetActive(on);
}

void Zhovrak::Face(Direction d, const RunningLines& line) {
  const double s = line.scale;
  object().localScale = {d == Direction::RIGHT ? s : -s, s, 1};
}

void Zhovrak::ApplyLineOrder(const RunningLines& line) {
  if (auto* b = Body()) b->sortingOrder = line.index;
  if (head) head->SetIndexes(line.index + 1);
  SetIndex(line.index + 1);
}

void Zhovrak::PlaceAtBorder(const RunningLines& line, bool right) {
  const Vec2& at = right ? line.rightBorder : line.leftBorder;
  object().SetPosition({at.x, at.y, kBodyZ});
}

void Zhovrak::MoveTo(Vec2 target, double time, Ease ease, bool xOnly) {
  Vec3 to = object().Position();
  to.x = target.x;
  if (!xOnly) to.y = target.y;
  scene().tweens().MoveTo(object(), to, xOnly ? AXIS_X : AXIS_XY,
                          {.time = time, .ease = ease, .world = true});
}

// --- lifecycle -------------------------------------------------------------

void Zhovrak::OnEnable() {
  const int role = std::clamp(currentRole, 0, 2);
  if (head) {
    const std::string* name = ForRole(heads);
    if (auto* sp = head->object().GetComponent<Sprite>(); sp && name) sp->sprite = *name;
  }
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

  isAlive = true;
  toBottle = false;
  scene().tweens().StopAll(object());
  direction = Direction::RIGHT;
  currentLine = 0;

  if (const RunningLines* line = Line(0)) {
    ApplyLineOrder(*line);
    Face(Direction::RIGHT, *line);
    PlaceAtBorder(*line, false);
  }
  StartRunning();
}

void Zhovrak::OnDisable() {
  CancelInvoke();
  StopRoutine(&Zhovrak::ZhovrakMove);
}

// --- walk ------------------------------------------------------------------

void Zhovrak::StartRunning() {
  if (!isAlive) return;
  toBottle = false;
  PlayClip(walk_anim);
  SetHead(true);
  PlayWalkSFX();
  // A restart while a walk still runs (a flight's pending restart after a super weapon) must not
  // double his pace with a second walk.
  StopRoutine(&Zhovrak::ZhovrakMove);
  StartRoutine(&Zhovrak::ZhovrakMove);
}

Routine Zhovrak::ZhovrakMove() {
  HideAllAnimations();
  PlayClip(walk_anim);
  SetHead(true);
  PlayWalkSFX();
  SetCollider(true);

  for (;;) {
    const RunningLines* line = Line(currentLine);
    if (!line) co_return;
    const double currentX = object().Position().x;
    // A turn puts him on the new line's border; the step's move starts from there.
    double moveFrom = currentX;
    startFromBorder = false;

    if (toBottle) {
      if (PlacesForBottles* place = ChosenBottle()) {
        const bool there = (direction == Direction::RIGHT && currentX >= place->pos.x) ||
                           (direction == Direction::LEFT && currentX <= place->pos.x);
        if (there) {
          const int i = RoleIndex(place->values.size());
          const float amount = i < 0 ? 0.0f : static_cast<float>(place->values[i]);
          const float level = std::min(AlcoBar::alcoLevel + amount, kMaxAlco);
          if (main && main->alcoBar)
            main->alcoBar->SetAlco(level);
          else
            Log::Once("zhovrak:alcobar", "*** Zhovrak: no alcohol bar to fill");
          SetCollider(false);
          // The drinking scene stops this walk; the rest of the step, the move included, still runs.
          if (!place->funcToStart.empty()) CallMethod(place->funcToStart.name);
        }
      }
    }

    if (direction == Direction::RIGHT && currentX >= line->rightBorder.x) {
      startFromBorder = true;
      direction = Direction::LEFT;
      currentLine = DrawLine();
      if (const RunningLines* next = Line(currentLine)) {
        Face(Direction::LEFT, *next);
        PlaceAtBorder(*next, true);
        ApplyLineOrder(*next);
        moveFrom = next->rightBorder.x;
      }
    }
    line = Line(currentLine);
    if (direction == Direction::LEFT && currentX <= line->leftBorder.x) {
      startFromBorder = true;
      direction = Direction::RIGHT;
      currentLine = DrawLine();
      if (const RunningLines* next = Line(currentLine)) {
        Face(Direction::RIGHT, *next);
        PlaceAtBorder(*next, false);
        ApplyLineOrder(*next);
        moveFrom = next->leftBorder.x;
      }
    }
    line = Line(currentLine);

    if (startFromBorder && engine().random().Range(0, 2) == 0 && currentLine >= 0 &&
        currentLine < static_cast<int>(bottlesPlaces.size())) {
      const int n = static_cast<int>(bottlesPlaces[currentLine].bottlesPlaces.size());
      // An empty set on a line is a line without bottles.
      if (n > 0) {
        toBottle = true;
        currentBottle = engine().random().Range(0, n);
      }
    }

    const double to = direction == Direction::LEFT ? moveFrom - line->speed : moveFrom + line->speed;
    Vec3 target = object().Position();
    target.x = to;
    scene().tweens().MoveTo(object(), target, AXIS_X, {.time = kStep, .ease = ease::Linear, .world = true});
    co_await Wait(kStep);
  }
}

int Zhovrak::DrawLine() {
  // Costume 2 stays off the nearest line; a costume past the list looks like costume 2, so it does too.
  return engine().random().Range(0, std::clamp(currentRole, 0, 2) == 2 ? 2 : 3);
}

// --- hits and flight -------------------------------------------------------

void Zhovrak::PauseRunning(const std::string& type) {
  if (!isAlive) return;
  if (type == "punch")
    ++punchCount;
  else
    punchCount = 0;
  if (MainGame::isBlue) return;

  if (auto* anim = Animator()) anim->Stop();
  const bool nettle = type == "Field_krapiva";
  if (!nettle) {
    SetHead(false);
    PlayClip(hit_anim);
  } else {
    SetCollider(false);
    if (head)
      if (auto* sp = head->object().GetComponent<Sprite>()) sp->color = kNettleTint;
    Invoke(&Zhovrak::SetNormalColor, kNettlePose);
  }
  if (type == "Field_antijuk" || type == "Lake_banka") {
    const float level = std::max(0.0f, AlcoBar::alcoLevel - kCleansing);
    if (main && main->alcoBar) main->alcoBar->SetAlco(level);
  }

  StopWalkSFX();
  CancelInvoke(&Zhovrak::RunRapidly);
  StopRoutine(&Zhovrak::ZhovrakMove);
  // These powers restart him themselves when they end.
  if (isLiani || isLightning || isWeb || isFrozen) return;
  Invoke(&Zhovrak::RunRapidly, nettle ? kNettlePose : kHitPose);
}

void Zhovrak::SetNormalColor() {
  if (head)
    if (auto* sp = head->object().GetComponent<Sprite>()) sp->color = Color{1, 1, 1, 1};
}

void Zhovrak::RunRapidly() {
  HideAllAnimations();
  if (!isAlive) return;
  if (AlcoBar::alcoLevel >= kMaxAlco) {
    GoToFight();
    return;
  }

  PlaySFX(runAwaySFX);
  SetCollider(false);
  punchCount = 0;
  toBottle = false;
  SetHead(false);
  PlayClip(run_anim);

  const RunningLines* line = Line(currentLine);
  if (!line) return;
  const double x = object().Position().x;

  const std::vector<HideSpots>* spots = nullptr;
  if (!hideSpotsForLines.empty() || hideSpots.empty()) {
    if (engine().random().Range(0, 2) == 0 && currentLine >= 0 &&
        currentLine < static_cast<int>(hideSpotsForLines.size()) &&
        !hideSpotsForLines[currentLine].spots.empty())
      spots = &hideSpotsForLines[currentLine].spots;
  } else if (currentLine == 0 && engine().random().Range(0, 2) == 0) {
    spots = &hideSpots;
  }
  if (spots) {
    const int b = engine().random().Range(0, static_cast<int>(spots->size()));
    const HideSpots& spot = (*spots)[b];
    currentHideSpot = b;
    direction = x < spot.position.x ? Direction::RIGHT : Direction::LEFT;
    Face(direction, *line);
    MoveTo(spot.position, kToHideSpot, ease::OutExpo);
    if (!spot.funcToStart.empty()) Invoke(spot.funcToStart.name, kToHideSpot);
    return;
  }

  // A line whose right border sits at 0 would give no sensible pace; run there at once instead.
  const double width = 2 * line->rightBorder.x;
  double t = 0;
  if (engine().random().Range(0, 2) == 0) {
    direction = Direction::RIGHT;
    Face(direction, *line);
    if (width != 0) t = (line->rightBorder.x - x) / width;
    t = std::isfinite(t) ? std::max(0.0, t) : 0.0;
    MoveTo(line->rightBorder, t, ease::Linear, true);
  } else {
    direction = Direction::LEFT;
    Face(direction, *line);
    if (width != 0) t = std::abs(line->leftBorder.x - x) / width;
    t = std::isfinite(t) ? std::max(0.0, t) : 0.0;
    MoveTo(line->leftBorder, t, ease::Linear, true);
  }
  Invoke(&Zhovrak::StartRunning, t);
}

void Zhovrak::StopRunning() {
  isAlive = false;
  if (auto* anim = Animator()) anim->Stop();
  StopWalkSFX();
  StopAllRoutines();
  CancelInvoke(&Zhovrak::RunRapidly);
  StopRoutine(&Zhovrak::ZhovrakMove);
}

// --- sorting, overlays -----------------------------------------------------

void Zhovrak::SetIndex(int index) {
  switch (std::clamp(currentRole, 0, 2)) {
    case 0:
      if (duck) duck->sortingOrder = index;
      break;
    case 1:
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
  for (const Ref<Sprite>* s : {&body_lg, &body_liani, &body_frozen, &body_bg_lg})
    if (*s) s->object()->SetActive(false);
  for (const std::vector<Ref<Sprite>>* list : {&heads_frozen, &heads_lg, &heads_liani}) {
    const int i = RoleIndex(list->size());
    if (i >= 0 && (*list)[i]) (*list)[i].object()->SetActive(false);
  }
}

// --- voice and balloons ----------------------------------------------------

void Zhovrak::PlayVoice(const std::string& path) {
  auto* src = object().GetComponent<AudioSource>();
  if (!src || src->IsPlaying() || !SoundsOn()) return;
  src->Stop();
  src->SetClip(path);
  if (head && head->object().activeInHierarchy()) head->PlayMouthAnim(static_cast<float>(src->ClipLength()));
  src->Play();
}

void Zhovrak::ShowBallon() {
  if (ballons.empty()) return;
  std::vector<SceneObject*> hidden;
  for (auto& b : ballons)
    if (b && !b->activeSelf()) hidden.push_back(b.get());
  // Every balloon is up already: another would only cover one of them.
  if (hidden.empty()) return;
  SceneObject* b = hidden[engine().random().Range(0, static_cast<int>(hidden.size()))];
  const double s = object().localScale.x < 0 ? -0.7 : 0.7;
  b->localScale = {s, 0.7, 1};
  if (auto* sp = b->GetComponent<Sprite>()) {
    int order = 0;
    if (head)
      if (auto* hs = head->object().GetComponent<Sprite>()) order = hs->sortingOrder;
    sp->sortingOrder = order + 1;
  }
  // Scale and order first: the balloon reads them as it opens.
  b->SetActive(true);
}

void Zhovrak::Describe(TypeBuilder<Zhovrak>& t) {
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
      .Field("heads_liani", &Zhovrak::heads_liani)
      .Field("body_frozen", &Zhovrak::body_frozen)
      .Field("heads_frozen", &Zhovrak::heads_frozen)
      .Field("body_lg", &Zhovrak::body_lg)
      .Field("body_bg_lg", &Zhovrak::body_bg_lg)
      .Field("heads_lg", &Zhovrak::heads_lg)
      .Field("rocket", &Zhovrak::rocket)
      .Field("clone_rocket", &Zhovrak::clone_rocket)
      .Field("particles_rocket", &Zhovrak::particles_rocket)
      .Field("particles_rocket_renderer", &Zhovrak::particles_rocket_renderer)
      .Field("stunFieldTomatFl", &Zhovrak::stunFieldTomatFl)
      .Field("stunFieldTomatScr", &Zhovrak::stunFieldTomatScr)
      .Field("stunFieldCrowFl", &Zhovrak::stunFieldCrowFl)
      .Field("stunFieldCrowScr", &Zhovrak::stunFieldCrowScr)
      .Field("stunFieldCrowInit", &Zhovrak::stunFieldCrowInit)
      .Field("stunLakeFishFl", &Zhovrak::stunLakeFishFl)
      .Field("stunLakeFishScr", &Zhovrak::stunLakeFishScr)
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
  DescribeHidingPlaces(t);
  DescribeDrinkingScenes(t);
  DescribeSuperWeapons(t);
}

}  // namespace zh
