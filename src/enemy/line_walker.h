// What Zhovrak and the reduced lake walker share: the walk on the depth lines, the flight, the house
// hiding places and drinking scenes, the voice, the balloons and the switch to the duel. Written once
// over the walker's class W, so each works on its own fields and its own process-wide state
// (W::currentLine, W::currentRole, W::isAlive, W::punchCount).
//
// W provides: the editor fields the shared code reads (runningLines, bottlesPlaces, main, head, the
// per-costume clip lists, walkSFX, the house scenery and sounds, ballons, pixelForFight, blueZhov,
// beastAppearSound, timeToHide), the state (direction, toBottle, currentBottle, currentHideSpot,
// startFromBorder), kBodyZ, ApplyLineOrder(line), LineCostume(), ChooseHideSpots(), and the
// registered methods StartRunning, RunRapidly and the routine ZhovrakMove.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemy/head.h"
#include "enemy/zhovrak_records.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/store.h"

namespace zh {

// The duel's camera: tilt off, and one step towards the middle (line_walker.cpp).
void TurnCameraToDuel(MainGame& main, double frameTime);

template <class W>
class LineWalker {
 public:
  static constexpr float kMaxAlco = 500;
  static constexpr double kStep = 0.1;  // the walk's tick, game seconds

  // The hiding places and the drinking scenes are rows of tables; their methods are registered
  // from those rows and called by name (CallMethod("HideHanger")). The registry lists them as
  // these families.
  static constexpr const char* kHidingFamily = "hiding places";      // columns "hide", "appear"
  static constexpr const char* kDrinkingFamily = "drinking scenes";  // columns "drink", "restore"

  // One hiding place: the pair of methods a scene names and what they do. The house places dash to
  // line 0's borders, the only line he hides from there; the field and the lake to the line he hid from.
  struct HidingPlace {
    // Frozen in his last running frame, invisible behind a cover picture, or shut in the cupboard.
    enum class Kind { FREEZE, BEHIND, CUPBOARD };
    const char* hide;
    const char* appear;
    Kind kind;
    Direction out;        // his facing as he comes out, towards the border he dashes to
    bool lineZero;        // the house places
    ObjectRef W::*cover;  // BEHIND: the picture shown while he is hidden
    bool hidesHead;       // FREEZE: the hanger hides the head itself; at the lake the flight did
  };

  // One drinking scene: the pair of methods a bottle place names and what they do to the scenery.
  struct DrinkingScene {
    // The small cupboard's bottle stays where it is (only the door opens); the field's places may
    // stand without a bottle object; every other place hides its bottle while he drinks.
    enum class Bottle { KEEP, TAKE, TAKE_IF_ANY };
    // What a scene opens while he drinks and shuts again after: the closed and open objects and
    // their sounds.
    struct Lid {
      ObjectRef W::*closed;
      ObjectRef W::*opened;
      std::string W::*openSFX;
      std::string W::*closeSFX;
    };
    const char* drink;
    const char* restore;
    Bottle bottle;
    const Lid* lid;
  };

  // The costume index as the per-costume lists may use it; the static itself is left alone.
  static int RoleIndex(size_t listSize) {
    if (listSize == 0) return -1;
    const int role = std::clamp(W::currentRole, 0, 2);
    return std::min(role, static_cast<int>(listSize) - 1);
  }

  void StopRunning() {
    W::isAlive = false;
    if (auto* anim = Animator()) anim->Stop();
    StopWalkSFX();
    Self().StopAllRoutines();
    Self().CancelInvoke(&W::RunRapidly);
    Self().StopRoutine(&W::ZhovrakMove);
  }

  void PlayVoice(const std::string& path) {
    auto* src = Self().object().template GetComponent<AudioSource>();
    if (!src || src->IsPlaying() || !SoundsOn()) return;
    src->Stop();
    src->SetClip(path);
    Ref<Head>& head = Self().head;
    if (head && head->object().activeInHierarchy())
      head->PlayMouthAnim(static_cast<float>(src->ClipLength()));
    src->Play();
  }

  void ShowBallon() {
    W& w = Self();
    if (w.ballons.empty()) return;
    std::vector<SceneObject*> hidden;
    for (auto& b : w.ballons)
      if (b && !b->activeSelf()) hidden.push_back(b.get());
    // Every balloon is up already: another would only cover one of them.
    if (hidden.empty()) return;
    SceneObject* b = hidden[w.engine().random().Range(0, static_cast<int>(hidden.size()))];
    const double s = w.object().localScale.x < 0 ? -0.7 : 0.7;
    b->localScale = {s, 0.7, 1};
    if (auto* sp = b->template GetComponent<Sprite>()) {
      int order = 0;
      if (w.head)
        if (auto* hs = w.head->object().template GetComponent<Sprite>()) order = hs->sortingOrder;
      sp->sortingOrder = order + 1;
    }
    // Scale and order first: the balloon reads them as it opens.
    b->SetActive(true);
  }

  void GoToFight() {
    W& w = Self();
    if (w.pixelForFight) {
      w.pixelForFight->color.a = 0;
      w.pixelForFight->object().SetActive(true);
      Ref<Sprite> sprite = w.pixelForFight;
      w.scene().tweens().Value(w.pixelForFight->object(), 0, 1,
                               {.time = kDuelFlash, .ease = ease::Linear, .onUpdate = [sprite](double v) {
                                  if (sprite) sprite->color.a = v;
                                }});
    }
    PlaySFX(w.beastAppearSound);
    w.Invoke(&W::BeginFight, kBeforeDuel);
  }

  void BeginFight() {
    W& w = Self();
    if (w.pixelForFight) {
      Ref<Sprite> sprite = w.pixelForFight;
      // The flash ends on the pixel's own tween: this object is switched off below, and that
      // cancels every timed call of the enemy.
      w.scene().tweens().Value(w.pixelForFight->object(), 1, 0,
                               {.time = kDuelFlash,
                                .ease = ease::Linear,
                                .onUpdate =
                                    [sprite](double v) {
                                      if (sprite) sprite->color.a = v;
                                    },
                                .onComplete = [&w] { w.OffPixel(); },
                                .owner = w.Handle()});
    }
    if (auto* anim = Animator()) anim->Stop();
    StopWalkSFX();
    MainGame::isBlue = true;
    w.object().SetActive(false);
    SetObjectActive(w.blueZhov, true);
    if (w.main)
      w.main->StartFighting();
    else
      Log::Write("*** Zhovrak: no fight controller for the duel");
    if (w.main) TurnCameraToDuel(*w.main, w.engine().deltaTime());
  }

  void OffPixel() {
    if (Self().pixelForFight) Self().pixelForFight->object().SetActive(false);
  }

 protected:
  W& Self() { return static_cast<W&>(*this); }
  const W& Self() const { return static_cast<const W&>(*this); }

  // --- the body and its parts ---------------------------------------------

  // Null when the line is out of the list's range after clamping (no lines at all).
  const RunningLines* Line(int line) const {
    const auto& lines = Self().runningLines;
    if (lines.empty()) {
      Log::Once("zhovrak:nolines", "*** Zhovrak has no running lines");
      return nullptr;
    }
    return &lines[std::clamp(line, 0, static_cast<int>(lines.size()) - 1)];
  }
  const std::string* ForRole(const std::vector<std::string>& list) const {
    const int i = RoleIndex(list.size());
    return i < 0 ? nullptr : &list[i];
  }
  PlacesForBottles* ChosenBottle() {
    W& w = Self();
    if (W::currentLine < 0 || W::currentLine >= static_cast<int>(w.bottlesPlaces.size())) return nullptr;
    auto& set = w.bottlesPlaces[W::currentLine].bottlesPlaces;
    if (w.currentBottle < 0 || w.currentBottle >= static_cast<int>(set.size())) return nullptr;
    return &set[w.currentBottle];
  }
  SpriteAnimator* Animator() const { return Self().object().template GetComponent<SpriteAnimator>(); }
  Sprite* Body() const { return Self().object().template GetComponent<Sprite>(); }
  MeshCollider* Collider() const { return Self().object().template GetComponent<MeshCollider>(); }
  void SetCollider(bool on) {
    if (auto* c = Collider()) c->SetEnabled(on);
  }
  void SetHead(bool on) {
    if (Self().head) Self().head->object().SetActive(on);
  }
  void SetBodyAlpha(double a) {
    if (auto* b = Body()) b->color.a = a;
  }
  void PlayClip(const std::vector<std::string>& list) {
    auto* anim = Animator();
    const std::string* clip = ForRole(list);
    if (anim && clip) anim->Play(*clip);
  }
  bool SoundsOn() const { return Self().engine().store().GetInt("GameSounds", 0) == 1; }
  void PlayWalkSFX() {
    if (Self().walkSFX && SoundsOn()) Self().walkSFX->Play();
  }
  void StopWalkSFX() {
    if (Self().walkSFX) Self().walkSFX->Stop();
  }
  void PlaySFX(const std::string& path) {
    if (Self().main) Self().main->PlaySFX(path);
  }
  static void SetObjectActive(const ObjectRef& o, bool on) {
    if (o) o->SetActive(on);
  }
  void Face(Direction d, const RunningLines& line) {
    const double s = line.scale;
    Self().object().localScale = {d == Direction::RIGHT ? s : -s, s, 1};
  }
  void PlaceAtBorder(const RunningLines& line, bool right) {
    const Vec2& at = right ? line.rightBorder : line.leftBorder;
    Self().object().SetPosition({at.x, at.y, W::kBodyZ});
  }
  void MoveTo(Vec2 target, double time, Ease ease, bool xOnly = false) {
    SceneObject& o = Self().object();
    Vec3 to = o.Position();
    to.x = target.x;
    if (!xOnly) to.y = target.y;
    Self().scene().tweens().MoveTo(o, to, xOnly ? AXIS_X : AXIS_XY,
                                   {.time = time, .ease = ease, .world = true});
  }
  int DrawLine() {
    // The nearest line is closed to the costume chosen in the menu; a costume past the list looks
    // like costume 2, so it stays off it too.
    return Self().engine().random().Range(0, std::clamp(W::LineCostume(), 0, 2) == 2 ? 2 : 3);
  }

  // --- a fight's start, the walk ---------------------------------------------

  // Every fight starts here: his face, walking right from line 0's left border.
  void StartOnLineZero() {
    W& w = Self();
    if (w.head) {
      const std::string* name = ForRole(w.heads);
      if (auto* sp = w.head->object().template GetComponent<Sprite>(); sp && name) sp->sprite = *name;
    }
    W::isAlive = true;
    w.toBottle = false;
    w.scene().tweens().StopAll(w.object());
    w.direction = Direction::RIGHT;
    W::currentLine = 0;
    if (const RunningLines* line = Line(0)) {
      w.ApplyLineOrder(*line);
      Face(Direction::RIGHT, *line);
      PlaceAtBorder(*line, false);
    }
    w.StartRunning();
  }

  void WalkOn() {
    W& w = Self();
    w.toBottle = false;
    PlayClip(w.walk_anim);
    SetHead(true);
    PlayWalkSFX();
    // A restart while a walk still runs (a flight's pending restart after a super weapon) must not
    // double his pace with a second walk.
    w.StopRoutine(&W::ZhovrakMove);
    w.StartRoutine(&W::ZhovrakMove);
  }

  // The walk's first step: whatever stopped him, he walks again, in reach. The walkers' routines
  // are then `if (!CanWalk()) co_return;` and an endless WalkStep / Wait(kStep) loop: clang 14 (the
  // web build's) crashes splitting a coroutine that leaves its loop on what a step returns.
  void BeginWalk() {
    W& w = Self();
    PlayClip(w.walk_anim);
    SetHead(true);
    PlayWalkSFX();
    SetCollider(true);
  }

  // A scene without lines has nothing to walk (and says so once).
  bool CanWalk() const { return Line(W::currentLine) != nullptr; }

  // One 0.1 s step: a bottle reached, a turn at a border onto a line drawn afresh, a bottle chosen
  // on the new line, the move.
  void WalkStep() {
    W& w = Self();
    const RunningLines* line = Line(W::currentLine);
    if (!line) return;
    const double currentX = w.object().Position().x;
    // A turn puts him on the new line's border; the step's move starts from there.
    double moveFrom = currentX;
    w.startFromBorder = false;

    if (w.toBottle) {
      if (PlacesForBottles* place = ChosenBottle()) {
        const bool there = (w.direction == Direction::RIGHT && currentX >= place->pos.x) ||
                           (w.direction == Direction::LEFT && currentX <= place->pos.x);
        if (there) {
          const int i = RoleIndex(place->values.size());
          const float amount = i < 0 ? 0.0f : static_cast<float>(place->values[i]);
          const float level = std::min(AlcoBar::alcoLevel + amount, kMaxAlco);
          if (w.main && w.main->alcoBar)
            w.main->alcoBar->SetAlco(level);
          else
            Log::Once("zhovrak:alcobar", "*** Zhovrak: no alcohol bar to fill");
          SetCollider(false);
          // The drinking scene stops this walk; the rest of the step, the move included, still runs.
          if (!place->funcToStart.empty()) w.CallMethod(place->funcToStart.name);
        }
      }
    }

    if (w.direction == Direction::RIGHT && currentX >= line->rightBorder.x) {
      w.startFromBorder = true;
      w.direction = Direction::LEFT;
      W::currentLine = DrawLine();
      if (const RunningLines* next = Line(W::currentLine)) {
        Face(Direction::LEFT, *next);
        PlaceAtBorder(*next, true);
        w.ApplyLineOrder(*next);
        moveFrom = next->rightBorder.x;
      }
    }
    line = Line(W::currentLine);
    if (w.direction == Direction::LEFT && currentX <= line->leftBorder.x) {
      w.startFromBorder = true;
      w.direction = Direction::RIGHT;
      W::currentLine = DrawLine();
      if (const RunningLines* next = Line(W::currentLine)) {
        Face(Direction::RIGHT, *next);
        PlaceAtBorder(*next, false);
        w.ApplyLineOrder(*next);
        moveFrom = next->leftBorder.x;
      }
    }
    line = Line(W::currentLine);

    if (w.startFromBorder && w.engine().random().Range(0, 2) == 0 && W::currentLine >= 0 &&
        W::currentLine < static_cast<int>(w.bottlesPlaces.size())) {
      const int n = static_cast<int>(w.bottlesPlaces[W::currentLine].bottlesPlaces.size());
      // An empty set on a line is a line without bottles.
      if (n > 0) {
        w.toBottle = true;
        w.currentBottle = w.engine().random().Range(0, n);
      }
    }

    const double to = w.direction == Direction::LEFT ? moveFrom - line->speed : moveFrom + line->speed;
    Vec3 target = w.object().Position();
    target.x = to;
    w.scene().tweens().MoveTo(w.object(), target, AXIS_X,
                              {.time = kStep, .ease = ease::Linear, .world = true});
  }

  // --- hits and flight -------------------------------------------------------

  // The count every hit keeps; false when nothing else of the hit may follow (beaten, or the duel).
  bool CountHit(const std::string& type) {
    if (!W::isAlive) return false;
    if (type == "punch")
      ++W::punchCount;
    else
      W::punchCount = 0;
    return !MainGame::isBlue;
  }

  // The hit pose holds him: no walk, no steps, no flight already on its way.
  void HoldForHit() {
    StopWalkSFX();
    Self().CancelInvoke(&W::RunRapidly);
    Self().StopRoutine(&W::ZhovrakMove);
  }

  // Off at a run: into the hiding place the walker picks, or to an end of his line.
  void Flee() {
    W& w = Self();
    PlaySFX(w.runAwaySFX);
    SetCollider(false);
    W::punchCount = 0;
    w.toBottle = false;
    SetHead(false);
    PlayClip(w.run_anim);

    const RunningLines* line = Line(W::currentLine);
    if (!line) return;
    const double x = w.object().Position().x;

    if (const std::vector<HideSpots>* spots = w.ChooseHideSpots()) {
      const int b = w.engine().random().Range(0, static_cast<int>(spots->size()));
      const HideSpots& spot = (*spots)[b];
      w.currentHideSpot = b;
      w.direction = x < spot.position.x ? Direction::RIGHT : Direction::LEFT;
      Face(w.direction, *line);
      MoveTo(spot.position, kToHideSpot, ease::OutExpo);
      if (!spot.funcToStart.empty()) w.Invoke(spot.funcToStart.name, kToHideSpot);
      return;
    }

    // A line whose right border sits at 0 would give no sensible pace; run there at once instead.
    const double width = 2 * line->rightBorder.x;
    double t = 0;
    if (w.engine().random().Range(0, 2) == 0) {
      w.direction = Direction::RIGHT;
      Face(w.direction, *line);
      if (width != 0) t = (line->rightBorder.x - x) / width;
      t = std::isfinite(t) ? std::max(0.0, t) : 0.0;
      MoveTo(line->rightBorder, t, ease::Linear, true);
    } else {
      w.direction = Direction::LEFT;
      Face(w.direction, *line);
      if (width != 0) t = std::abs(line->leftBorder.x - x) / width;
      t = std::isfinite(t) ? std::max(0.0, t) : 0.0;
      MoveTo(line->leftBorder, t, ease::Linear, true);
    }
    w.Invoke(&W::StartRunning, t);
  }

  // --- hiding places -----------------------------------------------------------

  void Hide(const HidingPlace& p) {
    W& w = Self();
    using Kind = typename HidingPlace::Kind;
    switch (p.kind) {
      case Kind::FREEZE:
        if (p.hidesHead) SetHead(false);
        SetCollider(false);
        if (auto* anim = Animator()) anim->Stop();
        StopWalkSFX();
        break;
      case Kind::BEHIND:
        StopWalkSFX();
        SetCollider(false);
        SetHead(false);
        SetBodyAlpha(0);
        if (p.cover) SetObjectActive(w.*p.cover, true);
        break;
      case Kind::CUPBOARD:
        SetCollider(false);
        StopWalkSFX();
        SetHead(false);
        SetBodyAlpha(0);
        if (w.cupboard) w.cupboard->sprite = "cupboard_close";
        PlaySFX(w.cupboardCloseSFX);
        break;
    }
    w.Invoke(p.appear, w.timeToHide);
  }

  void Appear(const HidingPlace& p) {
    W& w = Self();
    using Kind = typename HidingPlace::Kind;
    const RunningLines* line = Line(p.lineZero ? 0 : W::currentLine);
    switch (p.kind) {
      case Kind::FREEZE:
        w.direction = p.out;
        if (auto* anim = Animator(); anim && !anim->CurrentClip().empty()) anim->Play(anim->CurrentClip());
        SetHead(true);
        PlayWalkSFX();
        SetCollider(true);
        break;
      case Kind::BEHIND:
        PlayWalkSFX();
        w.direction = p.out;
        SetCollider(true);
        SetHead(true);
        SetBodyAlpha(1);
        if (p.cover) SetObjectActive(w.*p.cover, false);
        break;
      case Kind::CUPBOARD:
        PlayWalkSFX();
        w.direction = p.out;
        if (w.cupboard) w.cupboard->sprite = "cupboard_open";
        PlaySFX(w.cupboardOpenSFX);
        SetCollider(true);
        SetHead(true);
        SetBodyAlpha(1);
        break;
    }
    const bool freeze = p.kind == Kind::FREEZE;
    // He dashes out the way he runs, not the way he went in.
    if (line) Face(w.direction, *line);
    if (line)
      MoveTo(p.out == Direction::LEFT ? line->leftBorder : line->rightBorder,
             freeze ? kFreezeDash : kVanishDash, ease::Linear);
    w.Invoke(&W::StartRunning, freeze ? kFreezeRestart : kVanishRestart);
  }

  // --- drinking scenes -------------------------------------------------------

  void Drink(const DrinkingScene& s) {
    W& w = Self();
    SetChosenBottleActive(s, false);
    if (s.lid) {
      SetObjectActive(w.*s.lid->opened, true);
      SetObjectActive(w.*s.lid->closed, false);
    }
    if (auto* anim = Animator()) anim->Stop();
    SetHead(false);
    PlayClip(w.drink_anim);
    StopWalkSFX();
    if (s.lid && !(w.*s.lid->openSFX).empty()) PlaySFX(w.*s.lid->openSFX);
    PlaySFX(w.drinkSFX);
    w.CancelInvoke(&W::RunRapidly);
    w.StopRoutine(&W::ZhovrakMove);
    w.Invoke(&W::RunRapidly, kDrinking);
    w.Invoke(s.restore, kDrinking);
  }

  void Restore(const DrinkingScene& s) {
    W& w = Self();
    if (s.lid) PlaySFX(w.*s.lid->closeSFX);
    SetChosenBottleActive(s, true);
    if (s.lid) {
      SetObjectActive(w.*s.lid->opened, false);
      SetObjectActive(w.*s.lid->closed, true);
    }
  }

  void SetChosenBottleActive(const DrinkingScene& s, bool on) {
    if (s.bottle == DrinkingScene::Bottle::KEEP) return;
    PlacesForBottles* place = ChosenBottle();
    if (place) {
      SetObjectActive(place->bottle, on);
    } else if (s.bottle == DrinkingScene::Bottle::TAKE) {
      Log::Write("*** Zhovrak: no bottle place " + std::to_string(Self().currentBottle) + " on line " +
                 std::to_string(W::currentLine));
    }
  }

 private:
  static constexpr double kToHideSpot = 0.5;
  static constexpr double kFreezeDash = 0.2;
  static constexpr double kFreezeRestart = 0.4;
  static constexpr double kVanishDash = 0.3;
  static constexpr double kVanishRestart = 0.3;
  static constexpr double kDrinking = 2;
  static constexpr double kDuelFlash = 0.5;
  static constexpr double kBeforeDuel = 2;
};

// The house's hiding places and drinking scenes, which both walkers have.
template <class W>
struct HousePlaces {
  using Place = typename LineWalker<W>::HidingPlace;
  using Scene = typename LineWalker<W>::DrinkingScene;
  using Lid = typename Scene::Lid;
  static constexpr Lid kSmallCupboard{&W::smallcupboard, &W::smallcupboard_open, &W::smcupboardOpenSFX,
                                      &W::smcupboardCloseSFX};
  static constexpr Lid kChest{&W::chest, &W::chest_open, &W::chestOpenSFX, &W::chestCloseSFX};
  static constexpr Place kHiding[] = {
      {"HideHanger", "AppearHanger", Place::Kind::FREEZE, Direction::LEFT, true, nullptr, true},
      {"HideCupboard", "AppearCupboard", Place::Kind::CUPBOARD, Direction::RIGHT, true, nullptr, false},
      {"HideFurnace", "AppearFurnace", Place::Kind::BEHIND, Direction::LEFT, true, &W::behindFurnace, false},
  };
  static constexpr Scene kDrinking[] = {
      {"BottleInSmallcupboard", "CloseSmallcupboard", Scene::Bottle::KEEP, &kSmallCupboard},
      {"BottleOnTable", "AppearOnTable", Scene::Bottle::TAKE, nullptr},
      {"BottleOnFurnace", "AppearOnFurnace", Scene::Bottle::TAKE, nullptr},
      {"BottleOnCupboard", "AppearOnCupboard", Scene::Bottle::TAKE, nullptr},
      {"BottleInChest", "AppearInChest", Scene::Bottle::TAKE, &kChest},
  };
};

}  // namespace zh
