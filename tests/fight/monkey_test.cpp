// A seeded monkey plays each fight (the house, the lake, the field) for ten game minutes: random taps
// and drags anywhere, the pause opened and closed, restarts. Nothing may crash and no value may leave
// its range.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_types.h"
#include "dialogs/alert_base.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/blue_zhovrak.h"
#include "fight/fight_fixture.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"
#include "weapons/super_weapon.h"

namespace zh {
namespace {

using S = SavedState;

struct Range {
  int lo, hi;
};

struct Bought {
  const char* scene;
  const char* item;
  int damage, speed;
};
const Bought kBought[] = {
    {"GameScene", "Tapok", 4, 2},
    {"GameScene", "Kastrulya", 6, 3},
    {"GameSceneLake", "Lake_banka", 4, 2},
    {"GameSceneLake", "Lake_kamen", 6, 3},
    {"GameSceneLake", "Lake_shishka", 5, 1},
    {"GameSceneField", "Field_krapiva", 4, 2},
    {"GameSceneField", "Field_antijuk", 5, 2},
    {"GameSceneField", "Field_kartoshka", 6, 3},
};

// What the catalogue allows for every key a fight may leave in the store.
Range KeyRange(const std::string& key, bool& known) {
  static const std::map<std::string, Range> fixed{
      {S::kGameMusic, {0, 1}},
      {S::kGameSounds, {0, 1}},
      {S::kFirst, {1, 1}},
      {S::kFirstGame, {1, 1}},
      {S::kLoadFromScene, {0, 1}},
      {S::kLoadFromGame, {0, S::kMaxLoadFromGame}},
      {S::kGameMoney, {0, 1 << 30}},
      {S::kTotalMoney, {0, 1 << 30}},
      {S::kInfoHasSent, {0, 1}},
      {S::kCoinsCount, {0, 1 << 30}},
      {S::kSpeed, {0, S::kMaxSkillLevel}},
      {S::kStrength, {0, S::kMaxSkillLevel}},
      {S::kEndurance, {0, S::kMaxSkillLevel}},
      {S::kGuard, {0, S::kMaxSkillLevel}},
      {S::kSuperPunch, {0, S::kMaxSkillLevel}},
      {S::kOpenLevels, {0, S::kMaxCostume}},
      {S::kOpenLevelsLake, {0, S::kMaxCostume}},
      {S::kOpenLevelsField, {0, S::kMaxCostume}},
      {S::kLakeIsOpen, {0, 1}},
      {S::kFieldIsOpen, {0, 1}},
      {S::kOpenM9, {1, 1}},
      {S::kOpenN10, {1, 1}},
      {S::kLakeOpenM9, {1, 1}},
      {S::kLakeOpenN10, {1, 1}},
      {S::kFieldOpenM9, {1, 1}},
      {S::kFieldOpenN10, {1, 1}},
      {S::kBroom, {1, 1}},
      // What the menu's start writes when a fight hands over to it.
      {S::kOnion, {1, 1}},
      {"OnionSpeed", {1, 1}},
      {"OnionDamage", {2, 2}},
      {"OnionUpgrade", {0, 0}},
      {S::kJustCounter, {0, 2}},
  };
  known = true;
  if (auto it = fixed.find(key); it != fixed.end()) return it->second;
  // The monkey owns the places' items, as the market would have written them.
  for (const Bought& b : kBought) {
    const std::string name = b.item;
    if (key == name) return {1, 1};
    if (key == name + "Damage") return {b.damage, b.damage};
    if (key == name + "Speed") return {b.speed, b.speed};
  }
  known = false;
  return {0, 0};
}

class Monkey {
 public:
  Monkey(const std::string& scene, uint64_t seed)
      : scene_(scene), engine_(Config(seed)), rng_(static_cast<uint32_t>(seed * 7919 + 1)) {}

  void Play(double gameMinutes) {
    Load();
    const int frames = static_cast<int>(gameMinutes * 60 * 60);
    for (int f = 0; f < frames && !::testing::Test::HasFatalFailure(); ++f) {
      Act();
      engine_.Frame();
      Check(f);
    }
  }

  int restarts = 0, pauses = 0, wins = 0, duels = 0, reloads = 0, throws = 0, fired = 0, stuns = 0;
  double fighting = 0;  // seconds with Zhovrak or his double out

 private:
  static EngineConfig Config(uint64_t seed) {
    EngineConfig c;
    c.seed = seed;
    return c;
  }

  void Load() {
    Store& store = engine_.store();
    for (const Bought& b : kBought) {
      if (scene_ != b.scene) continue;
      const std::string name = b.item;
      store.SetInt(name, 1), store.SetInt(name + "Damage", b.damage), store.SetInt(name + "Speed", b.speed);
    }
    flights_.clear();
    MainMenu::currentLevel = LevelOfScene(scene_);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine_.LoadScene(scene_, &errors)) << (errors.empty() ? "" : errors.front());
    main_ = engine_.scene()->FindComponent<MainGame>();
    ASSERT_NE(main_, nullptr);
    wasBlue_ = false;
  }

  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  Vec2 RandomScreenPoint() { return {Uniform(0, engine_.screenWidth()), Uniform(0, engine_.screenHeight())}; }

  // Somewhere on a collider that a finger could hit now, or anywhere when there is none.
  Vec2 RandomTarget() {
    std::vector<Collider*> live;
    for (Collider* c : engine_.scene()->colliders())
      if (c->Hittable()) live.push_back(c);
    if (live.empty() || Chance(0.3)) return RandomScreenPoint();
    Collider* c = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng_)];
    return engine_.WorldToScreen(c->WorldBounds().Center());
  }

  // Somewhere a miss on the far line sets the scenery off (anywhere, in the house).
  Vec2 StunPoint() {
    for (int i = 0; i < 100; ++i) {
      const Vec2 p = RandomScreenPoint();
      const Vec3 w = engine_.ScreenToWorld(p);
      if (!FlyingItems::StunsAt(MainMenu::currentLevel, w.x, w.y).empty()) return p;
    }
    return RandomScreenPoint();
  }

  void Press(const Vec2& p) {
    if (held_) return;
    engine_.input().PointerDown(p.x, p.y);
    held_ = true;
    at_ = p;
  }
  void Release() {
    if (!held_) return;
    engine_.input().PointerUp(at_.x, at_.y);
    held_ = false;
  }

  void TapObject(SceneObject* o) {
    if (!o || held_) return;
    Vec3 c = o->Position();
    if (auto* box = o->GetComponent<BoxCollider>()) c = box->WorldBounds().Center();
    Press(engine_.WorldToScreen(c));
  }

  void Act() {
    // A finger that is down lifts soon, after wandering a little (a drag) or staying put (a tap).
    if (held_) {
      if (aiming_) {
        // Out of the strip towards wherever it means to throw, as a finger pulls the mark.
        at_ = {at_.x + (towards_.x - at_.x) * 0.3, at_.y + (towards_.y - at_.y) * 0.3};
        engine_.input().PointerMove(at_.x, at_.y);
      } else if (dragging_ && Chance(0.5)) {
        at_ = {at_.x + Uniform(-40, 40), at_.y + Uniform(-40, 40)};
        engine_.input().PointerMove(at_.x, at_.y);
      }
      if (Chance(dragging_ ? 0.1 : 0.7)) Release();
      return;
    }
    dragging_ = aiming_ = false;
    // The menu would send the player straight back into a fight.
    if (engine_.scene()->name() != scene_ || engine_.store().GetInt(S::kLoadFromScene) == 1) {
      engine_.store().DeleteKey(S::kLoadFromScene);
      reloads++;
      Load();
      return;
    }
    const double r = Uniform(0, 1);
    if (r < 0.04) {
      // Mostly the way a player plays: the weapon, again and again.
      int w = MainGame::currentWeapon;
      if (w >= 0 && w < static_cast<int>(main_->punchTypes.size()) && main_->punchTypes[w])
        TapObject(&main_->punchTypes[w]->object());
    } else if (r < 0.06) {
      Press(RandomTarget());
    } else if (r < 0.07) {
      dragging_ = true;
      Press(RandomScreenPoint());
    } else if (r < 0.0702) {
      pauses++;
      TapObject(main_->back.get());
    } else if (r < 0.0703 && main_->alertPause && main_->alertPause->object().activeSelf()) {
      restarts++;
      TapObject(main_->alertPause->restart.get());
    } else if (r < 0.072 && main_->alertPause && main_->alertPause->object().activeSelf()) {
      TapObject(main_->alertPause->play.get());
    } else if (r >= 0.077 && r < 0.079 && main_->shelf && main_->shelf->IsLive()) {
      // The shelf by its tab, or, while it is open, one of its powers.
      ShelfSuper& shelf = *main_->shelf;
      std::vector<SuperWeapon*> powers = shelf.object().GetComponentsInChildren<SuperWeapon>();
      if (shelf.isOpen && !powers.empty() && Chance(0.8)) {
        fired++;
        TapObject(&powers[std::uniform_int_distribution<size_t>(0, powers.size() - 1)(rng_)]->object());
      } else {
        const Vec3 c = shelf.object().Position();
        Press(engine_.WorldToScreen({c.x + 2.7, c.y + 0.5, 0}));
      }
    } else if (r >= 0.072 && r < 0.077) {
      // A drag from a thrown-weapon icon: it throws when the finger lifts high enough.
      std::vector<SceneObject*> icons;
      for (auto& w : main_->farWeapons)
        if (w && w->object().activeInHierarchy()) icons.push_back(&w->object());
      if (icons.empty()) return;
      dragging_ = aiming_ = true;
      towards_ = Chance(0.3) ? StunPoint() : RandomScreenPoint();
      throws++;
      TapObject(icons[std::uniform_int_distribution<size_t>(0, icons.size() - 1)(rng_)]);
    }
  }

  void Check(int frame) {
    ASSERT_NE(engine_.scene(), nullptr);
    // Left for the menu: the fight is gone, and the next act brings it back.
    if (engine_.scene()->name() != scene_) return;
    ASSERT_GE(main_->life, 0) << "frame " << frame;
    ASSERT_LE(main_->life, 100) << "frame " << frame;
    ASSERT_GE(AlcoBar::alcoLevel, 0) << "frame " << frame;
    ASSERT_LE(AlcoBar::alcoLevel, 500) << "frame " << frame;
    ASSERT_GT(engine_.timeScale(), 0) << "frame " << frame;
    if (main_->zhovrak->object().activeInHierarchy() || main_->blueZhov->activeInHierarchy())
      fighting += engine_.deltaTime();
    if (MainGame::isBlue && !wasBlue_) duels++;
    wasBlue_ = MainGame::isBlue;
    if (main_->alertWin && main_->alertWin->object().activeSelf() && !winShown_) wins++;
    winShown_ = main_->alertWin && main_->alertWin->object().activeSelf();
    CheckFlights(frame);
    CheckOverlays(frame);
    CheckStuns(frame);
    if (frame % 600 != 0) return;
    for (const auto& [key, value] : engine_.store().All()) {
      bool known = false;
      Range range = KeyRange(key, known);
      ASSERT_TRUE(known) << "a fight wrote a key the catalogue does not know: " << key;
      ASSERT_GE(value, range.lo) << key;
      ASSERT_LE(value, range.hi) << key;
    }
  }

  // No thrown item outlives its flight and its break-up by more than a second of game time.
  void CheckFlights(int frame) {
    const double now = engine_.time();
    for (FlyingItems* fi : engine_.scene()->FindComponents<FlyingItems>()) {
      if (!fi->IsLive() || fi->object().destroyed()) continue;
      SceneObject* o = &fi->object();
      bool known = false;
      for (auto& f : flights_) known = known || f.ref.get() == o;
      if (!known) {
        const double length = fi->timeForOneLine * FlyingItems::kLinesPerFlight * engine_.timeScale();
        flights_.push_back({o->Ref(), now + length + FlyingItems::kBreakTime});
        flown++;
      }
    }
    for (auto& f : flights_) {
      if (f.ref && !f.ref->destroyed()) {
        ASSERT_LE(now, f.endsBy + 1) << "frame " << frame << ": a clone outlived its flight";
      }
    }
    std::erase_if(flights_, [](const Flight& f) { return !f.ref || f.ref->destroyed(); });
  }

  // Once he walks again, nothing of a super weapon's pose is left on him.
  void CheckOverlays(int frame) {
    Zhovrak* z = main_->zhovrak.get();
    if (!z || !z->IsLive() || !z->IsRoutineRunning(&Zhovrak::ZhovrakMove)) return;
    std::vector<const Ref<Sprite>*> overlays{&z->body_liani, &z->body_frozen, &z->body_lg,
                                             &z->body_bg_lg, &z->body_web,    &z->napalm};
    for (auto* heads : {&z->heads_liani, &z->heads_frozen, &z->heads_lg})
      for (const auto& h : *heads) overlays.push_back(&h);
    for (const Ref<Sprite>* o : overlays)
      ASSERT_FALSE(*o && o->object()->activeInHierarchy())
          << "frame " << frame << ": " << o->object()->name << " shows while he walks";
  }

  // A stun ends, and the heroine's weapons are back once its last splat is gone (unless the shelf, a
  // rest or the duel holds them, or no fight is on).
  void CheckStuns(int frame) {
    Zhovrak* z = main_->zhovrak.get();
    if (!z) return;
    const double dt = engine_.deltaTime();
    bool any = false;
    for (const ObjectRef* o : {&z->stunFieldTomatFl, &z->stunFieldCrowFl, &z->stunLakeFishFl}) {
      if (!*o) continue;
      any = any || (*o)->activeSelf();
    }
    for (const Ref<Sprite>* s : {&z->stunFieldTomatScr, &z->stunFieldCrowScr, &z->stunLakeFishScr}) {
      if (!*s) continue;
      any = any || s->object()->activeSelf();
    }
    if (any && stunned_ == 0) stuns++;
    stunned_ = any ? stunned_ + dt : 0;
    ASSERT_LE(stunned_, 12) << "frame " << frame << ": a stun that never ends";
    auto* fist = main_->punchTypes.empty() ? nullptr : main_->punchTypes[0].get();
    const bool locked = fist && !fist->object().GetComponent<BoxCollider>()->enabled();
    const bool fightOn = z->object().activeInHierarchy() && Zhovrak::isAlive;
    const bool held =
        !fightOn || MainGame::isBlue || (main_->shelf && main_->shelf->isOpen) || !Punch::canFight;
    lockedFree_ = locked && !any && !held ? lockedFree_ + dt : 0;
    ASSERT_LE(lockedFree_, 3) << "frame " << frame << ": the weapons stay off with no stun on the screen";
  }

  struct Flight {
    ObjectRef ref;
    double endsBy;
  };
  std::vector<Flight> flights_;

 public:
  int flown = 0;

 private:
  std::string scene_;
  Engine engine_;
  std::mt19937 rng_;
  double stunned_ = 0, lockedFree_ = 0;
  MainGame* main_ = nullptr;
  bool held_ = false, dragging_ = false, aiming_ = false, wasBlue_ = false, winShown_ = false;
  Vec2 at_, towards_;
};

class MonkeyTest : public ::testing::TestWithParam<std::tuple<const char*, uint64_t>> {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    Log::Clear();
  }
};

TEST_P(MonkeyTest, TenMinutesOfRandomTouchesKeepEverythingInRange) {
  Monkey monkey(std::get<0>(GetParam()), std::get<1>(GetParam()));
  monkey.Play(10);
  // The monkey must really have played, or the ranges above prove nothing.
  EXPECT_GT(monkey.pauses, 0);
  EXPECT_GT(monkey.fighting, 60) << "the monkey spent its ten minutes outside the fight";
  EXPECT_GT(monkey.flown, 0) << "no thrown item ever flew";
  EXPECT_GT(monkey.fired, 0) << "no super weapon was ever fired";
  if (std::string(std::get<0>(GetParam())) != "GameScene") {
    EXPECT_GT(monkey.stuns, 0) << "no miss ever set the scenery off";
  }
  // Every timed call and routine the fight starts from its code names a registered method.
  EXPECT_FALSE(Log::Contains("called by member pointer is not registered"));
  RecordProperty("restarts", monkey.restarts);
  RecordProperty("duels", monkey.duels);
  RecordProperty("wins", monkey.wins);
  RecordProperty("reloads", monkey.reloads);
  RecordProperty("flights", monkey.flown);
  RecordProperty("powers", monkey.fired);
  RecordProperty("stuns", monkey.stuns);
  RecordProperty("fightingSeconds", static_cast<int>(monkey.fighting));
}

INSTANTIATE_TEST_SUITE_P(House, MonkeyTest,
                         ::testing::Combine(::testing::Values("GameScene"),
                                            ::testing::Values(1u, 7u, 42u, 2024u)));
INSTANTIATE_TEST_SUITE_P(Places, MonkeyTest,
                         ::testing::Combine(::testing::Values("GameSceneLake", "GameSceneField"),
                                            ::testing::Values(3u, 11u)));

}  // namespace
}  // namespace zh
