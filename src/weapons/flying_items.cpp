/*
 * Runs one thrown clone from the moment it is enabled until it is destroyed. Enabling it loads the
 * saved speed and damage, starts the move along the path and the first leg; each leg ends in a
 * check that hits, misses and ends, or starts the next leg one line farther away. The path tween
 * moves the clone while the leg timers decide when it is tested, so both are built from the same
 * time per line. A hit pays coins, takes life and shows the label on Zhovrak before the clone
 * breaks up.
 */
#include "weapons/flying_items.h"

#include <limits>

#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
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

constexpr double kShortOfFarLine = -1.3;  // an item on line 1 this low comes down before line 0
constexpr double kLabelStart = 0.3;
constexpr double kLabelEnd = 1.5;
constexpr double kLabelFade = 0.75;
constexpr double kLabelGrow = 0.4;

// Where a miss on the far line makes the scenery strike back, by location.
struct StunArea {
  int level;
  double minX, maxX, minY, maxY;
  const char* stun;
};
// Leaves an area open to the right: any x from its left bound on matches.
constexpr double kFar = std::numeric_limits<double>::infinity();
// Bounds are inclusive and location 0 has no row. In location 2 a miss at (0, 1) gives
// "FieldStunCrow", while (3, 1) lies between the two areas and gives nothing.
constexpr StunArea kStunAreas[] = {
    {2, 5.2, kFar, 0.85, 3.3, "FieldStunTomat"},
    {2, -1.35, 1.42, 0.8, 3.5, "FieldStunCrow"},
    {1, 5.6, kFar, -1.64, -0.1, "LakeStunFish"},
};

double LineScale(int line) { return line >= 2 ? 0.8 : line == 1 ? 0.6 : 0.4; }
double SparkSize(int line) { return line >= 2 ? 1.0 : line == 1 ? 0.5 : 0.4; }

// The list must not be empty, which both callers test first. The upper bound passed to Range is
// the size itself, so it has to be exclusive for the index to stay inside.
template <class T>
const T& Pick(Engine& engine, const std::vector<T>& list) {
  return list[engine.random().Range(0, static_cast<int>(list.size()))];
}

}  // namespace

int FlyingItems::SavedFlightSeconds(const Store& store, const std::string& storeName) {
  return SavedState::ReadClamped(store, SavedState::Item(storeName).speed, kMinFlightSeconds,
                                 kMaxFlightSeconds);
}

int FlyingItems::SavedDamage(const Store& store, const std::string& storeName) {
  return SavedState::ReadClamped(store, SavedState::Item(storeName).damage, kMinDamage, kMaxDamage);
}

std::vector<const char*> FlyingItems::StunsAt(int level, double x, double y) {
  std::vector<const char*> out;
  for (const StunArea& a : kStunAreas)
    if (a.level == level && x >= a.minX && x <= a.maxX && y >= a.minY && y <= a.maxY) out.push_back(a.stun);
  return out;
}

// Multiplying by the time scale cancels slowed time: at a scale of 0.5 a 1 second leg is set to
// 0.5 game seconds, which again last 1 real second.
double FlyingItems::Scaled(double seconds) const { return seconds * engine().timeScale(); }

void FlyingItems::OnEnable() {
  const Store& store = engine().store();
  if (!nameInPP.empty()) {
    damage = static_cast<float>(SavedDamage(store, nameInPP));
    // The divisor is a double, so whole seconds are not truncated: 2 saved seconds give about 0.67
    // per line.
    timeForOneLine = static_cast<float>(SavedFlightSeconds(store, nameInPP) / kLinesPerFlight);
  } else {
    timeForOneLine = static_cast<float>(1 / kLinesPerFlight);
    damage = 1;
  }
  // Comes after the saved speed in order to override it: 0.2 per line makes a 0.6 second flight,
  // shorter than the 1 second minimum of a save.
  if (occuracyOn) timeForOneLine = static_cast<float>(kAccurateLineTime);
  if (auto* whoosh = object().GetComponent<AudioSource>()) whoosh->SetEnabled(SavedState::SoundsOn(store));

  line = 2;
  object().localScale = {1, 1, 1};
  // Started before the path is looked up, so that the first check is already scheduled if the path
  // turns out to be missing.
  Fly();

  const std::vector<Vec3>* nodes = scene().PathNodes(pathName);
  if (!nodes) {
    // The checks still run and end the clone where it stands.
    Log::Once("flight:" + pathName, "*** thrown item: no path \"" + pathName + "\"");
    return;
  }
  scene().tweens().MoveAlong(
      object(), *nodes,
      {.time = Scaled(timeForOneLine * kLinesPerFlight), .ease = ease::Linear, .world = true});
}

void FlyingItems::Update() {
  if (rotate) object().localRotation.z += kSpinPerFrame;
}

// Starts one leg: sets the drawing order for the current line, shrinks the clone towards that
// line's size and schedules the check for the leg's end. Line must be set before the call. Without
// a sorting order for the line the sprite keeps the one it had.
void FlyingItems::Fly() {
  if (auto* sprite = object().GetComponent<Sprite>();
      sprite && line >= 0 && line < static_cast<int>(indexes.size()))
    sprite->sortingOrder = indexes[line];
  const double s = LineScale(line);
  scene().tweens().ScaleTo(object(), {s, s, 1}, AXIS_XY,
                           {.time = Scaled(timeForOneLine), .ease = ease::Linear});
  Invoke(&FlyingItems::Check, Scaled(timeForOneLine));
}

// Looked up again at each check instead of being kept, since he can stop being live while the item
// is in the air.
Zhovrak* FlyingItems::Target() const {
  Zhovrak* z = scene().FindComponent<Zhovrak>();
  return z && z->IsLive() ? z : nullptr;
}

bool FlyingItems::Hits(const Zhovrak& z) const {
  // Being on the same depth line comes first, even for the accurate throw: that one skips only the
  // overlap test below.
  if (line != Zhovrak::currentLine) return false;
  // A switched-off collider is a Zhovrak who flees, hides or drinks: out of reach for everyone.
  auto* mesh = z.object().GetComponent<MeshCollider>();
  if (!mesh || !mesh->enabled()) return false;
  if (occuracyOn) return true;
  auto* box = object().GetComponent<BoxCollider>();
  return box && box->WorldBounds().Overlaps(mesh->WorldBounds());
}

// Runs once at the end of each leg. Every branch either ends the clone or goes through Fly, which
// schedules exactly one more check, so checks of one flight do not pile up.
void FlyingItems::Check() {
  Zhovrak* z = Target();
  // Beaten, or turned into the boxer, while this flew: nothing to hit, but the clone still ends.
  if (!z) return SelfDestroy();
  if (Hits(*z))
    OnHit(*z);
  else
    OnMiss(*z);
}

void FlyingItems::OnHit(Zhovrak& z) {
  Store& store = engine().store();
  z.PauseRunning(nameInPP);
  if (!voicePath.empty()) z.PlayVoice(Pick(engine(), voicePath));
  if (z.main) {
    z.main->PlaySFX(SFXPath);
    // SetLife takes a change, not a new value, hence the minus sign.
    z.main->SetLife(-damage);
  }
  MoneyManager::SetMoney(store, isBankir ? kBankirCoins : kCoins);
  // The coin counter on the screen follows what the hit paid.
  for (MoneyManager* purse : scene().FindComponents<MoneyManager>())
    if (purse->IsLive()) purse->UpdateLabel();

  const Sprite* body = z.object().GetComponent<Sprite>();
  const int order = body ? body->sortingOrder : 0;
  if (z.particles_self) z.particles_self->startSize = SparkSize(line);
  if (z.particles) z.particles->sortingOrder = order + 1;
  if (z.particles_self) z.particles_self->Play();

  if (Sprite* label = z.label.get()) {
    if (SavedState::SoundsOn(store))
      if (auto* coin = label->object().GetComponent<AudioSource>()) coin->Play();
    // The second picture goes with the 20 coin hit, the first with the ordinary 10. With fewer
    // than two pictures the label keeps its own.
    if (z.hitLabels.size() >= 2) label->sprite = z.hitLabels[isBankir ? 1 : 0];
    // The label rides on him: undo his mirror so that it reads the right way round.
    const double flip = z.object().localScale.x < 0 ? -1 : 1;
    SceneObject& l = label->object();
    label->color.a = 1;
    // With his x scale at -1 the label starts at -0.3, and the two signs cancel out.
    l.localScale = {kLabelStart * flip, kLabelStart, 1};
    label->sortingOrder = order + 1;
    // These tweens belong to the label's object, not to the item, so they play on after
    // SelfDestroy stops the item's own.
    scene().tweens().Value(l, 1, 0,
                           {.time = kLabelFade,
                            .ease = ease::Linear,
                            .onUpdate = [label](double a) { label->color.a = a; },
                            .owner = label->Handle()});
    scene().tweens().ScaleTo(l, {kLabelEnd * flip, kLabelEnd, 1}, AXIS_XY,
                             {.time = Scaled(kLabelGrow), .ease = ease::Linear});
  }
  SelfDestroy();
}

void FlyingItems::OnMiss(Zhovrak& z) {
  const Vec3 at = object().Position();
  if (line == 0)
    for (const char* stun : StunsAt(MainMenu::currentLevel, at.x, at.y)) z.CallMethod(stun);
  if (line == 2) {
    line = 1;
    return Fly();
  }
  if (line == 1 && at.y > kShortOfFarLine) {
    line = 0;
    return Fly();
  }
  // Reached only when the flight is over, so he comments once per throw and not at each line
  // passed.
  if (!z.voicesMiss.empty()) z.PlayVoice(Pick(engine(), z.voicesMiss));
  SelfDestroy();
}

void FlyingItems::SelfDestroy() {
  rotate = false;
  // The break-up plays where the item ended, not carried on along the rest of its path.
  scene().tweens().StopAll(object());
  auto* anim = object().GetComponent<SpriteAnimator>();
  // With no break-up animation to wait for, the clone goes at once; otherwise it stays for
  // kBreakTime.
  if (!anim) return FinalDestroy();
  anim->Play(anim->clip);
  Invoke(&FlyingItems::FinalDestroy, kBreakTime);
}

void FlyingItems::FinalDestroy() { scene().Destroy(&object()); }

void FlyingItems::Describe(TypeBuilder<FlyingItems>& t) {
  t.Field("timeForOneLine", &FlyingItems::timeForOneLine)
      .Field("damage", &FlyingItems::damage)
      .Field("nameInPP", &FlyingItems::nameInPP)
      .Field("indexes", &FlyingItems::indexes)
      .Check([](const FlyingItems& f, const Scene&) -> std::string {
        // The line counts down 2, 1, 0 and Fly uses it as the index, so a shorter list would leave
        // a leg without its order.
        return f.indexes.size() == 3 ? "" : "needs three sorting orders, for lines 0, 1 and 2";
      })
      .Field("pathName", &FlyingItems::pathName)
      .Names(NameKind::PATH)
      .Field("SFXPath", &FlyingItems::SFXPath)
      .Field("voicePath", &FlyingItems::voicePath)
      .Field("rotate", &FlyingItems::rotate)
      .Field("line", &FlyingItems::line)
      .Method("Fly", &FlyingItems::Fly)
      .Method("Check", &FlyingItems::Check)
      .Method("SelfDestroy", &FlyingItems::SelfDestroy)
      .Method("FinalDestroy", &FlyingItems::FinalDestroy)
      .Static("isBankir", &FlyingItems::isBankir)
      .Static("occuracyOn", &FlyingItems::occuracyOn);
}

}  // namespace zh
