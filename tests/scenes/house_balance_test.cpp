// Can a player beat Zhovrak's first costume in the house before his bar fills and the duel begins?
// A simple seeded bot plays as a player would: it picks up the three house items, punches him when he
// is near and throws at him otherwise, aiming where he will be when the item reaches his line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/catmull_rom.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/path.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/weapon_on_scene.h"

namespace zh {
namespace {

// What the market writes when each house item is bought (level 0).
struct Bought {
  const char* name;
  int damage, speed;
};
constexpr Bought kHouseItems[] = {{"Tapok", 4, 2}, {"Kastrulya", 6, 3}};

class Bot {
 public:
  explicit Bot(uint64_t seed) : engine_(Config(seed)), aim_(static_cast<uint32_t>(seed)) {}

  // Plays one fight to its end; true when Zhovrak was beaten before the duel.
  bool Play(double maxSeconds) {
    Store& store = engine_.store();
    MenuStartSeeding(store);
    store.SetInt("FirstGame", 1);
    for (const Bought& b : kHouseItems) {
      store.SetInt(b.name, 1);
      store.SetInt(std::string(b.name) + "Damage", b.damage);
      store.SetInt(std::string(b.name) + "Speed", b.speed);
    }
    std::vector<std::string> errors;
    if (!engine_.LoadScene("GameScene", &errors)) {
      ADD_FAILURE() << (errors.empty() ? "GameScene does not load" : errors.front());
      return false;
    }
    main_ = engine_.scene()->FindComponent<MainGame>();
    for (int f = 0, n = static_cast<int>(maxSeconds * 60); f < n; ++f) {
      Act();
      engine_.Frame();
      seconds = engine_.clock().realTime;
      if (main_->life <= 0) return true;
      if (MainGame::isBlue) return false;
    }
    return false;
  }

  double seconds = 0;
  int throws = 0, punches = 0;
  // Thrown hits, from what they paid; a win adds its own 50 coins.
  int Hits(bool won) { return (engine_.store().GetInt("GameMoney") - (won ? 50 : 0)) / FlyingItems::kCoins; }

 private:
  static EngineConfig Config(uint64_t seed) {
    EngineConfig c;
    c.seed = seed;
    return c;
  }

  Vec2 Screen(const Vec3& w) { return engine_.WorldToScreen(w); }

  void Act() {
    Input& in = engine_.input();
    // A gesture under way goes on: finger to the mark, then up.
    if (step_ == 1) {
      Vec2 p = Screen(mark_);
      in.PointerMove(p.x, p.y);
      step_ = 2;
      return;
    }
    if (step_ == 2 || step_ == 3) {
      in.PointerUp(in.pointer.x, in.pointer.y);
      step_ = 0;
      return;
    }
    Zhovrak* z = main_->zhovrak.get();
    if (!z || !z->object().activeInHierarchy()) return;
    for (auto& w : main_->farWeapons)
      if (w->objectOnScene && w->objectOnScene->activeInHierarchy() && !w->found)
        return Press(*w->objectOnScene);
    if (TryPunch()) return;
    TryThrow(*z);
  }

  void Press(SceneObject& o) {
    Vec3 at = o.Position();
    if (auto* box = o.GetComponent<BoxCollider>()) at = box->WorldBounds().Center();
    Vec2 p = Screen(at);
    engine_.input().PointerDown(p.x, p.y);
    step_ = 3;
  }

  static bool Walking(const Zhovrak& z) {
    auto* mesh = z.object().GetComponent<MeshCollider>();
    return mesh && mesh->enabled() && z.IsRoutineRunning(&Zhovrak::ZhovrakMove);
  }
  double CamX() const { return main_->mainCamera->object().Position().x; }

  bool TryPunch() {
    Punch* fist = main_->punchTypes[MainGame::currentWeapon].get();
    auto* box = fist->object().GetComponent<BoxCollider>();
    if (!Punch::canFight || !box->enabled() || !fist->WouldHit()) return false;
    punches++;
    Press(fist->object());
    return true;
  }

  // Where he will be after t seconds of walking; false when he would reach a border (and change line
  // at random) or stop at his bottle first.
  bool Predict(const Zhovrak& z, double t, double& x) const {
    const RunningLines& line = z.runningLines[Zhovrak::currentLine];
    const double dir = z.direction == Direction::RIGHT ? 1 : -1;
    x = z.object().Position().x + dir * line.speed / Zhovrak::kStep * t;
    if (x >= line.rightBorder.x || x <= line.leftBorder.x) return false;
    if (z.toBottle) {
      const auto& set = z.bottlesPlaces[Zhovrak::currentLine].bottlesPlaces;
      const double stop = set[z.currentBottle].pos.x;
      if ((dir > 0 && x >= stop) || (dir < 0 && x <= stop)) return false;
    }
    return true;
  }

  void TryThrow(const Zhovrak& z) {
    if (!Walking(z) || ++sinceLastPlan_ < 6) return;
    sinceLastPlan_ = 0;
    DroppedItems* best = nullptr;
    int bestDamage = -1;
    for (auto& w : main_->farWeapons) {
      DroppedItems* d = w.get();
      auto* box = d->object().GetComponent<BoxCollider>();
      if (!d->object().activeInHierarchy() || d->object().localScale.x < 0.99 || !box->enabled()) continue;
      const WeaponOnScene* lying = d->Lying();
      int damage = lying->isDefault ? engine_.store().GetInt("OnionDamage")
                                    : FlyingItems::SavedDamage(engine_.store(), lying->nameInPlayerPrefs);
      if (damage > bestDamage && Plan(z, *d)) {
        best = d;
        bestDamage = damage;
        plannedMark_ = mark_;
      }
    }
    if (!best) return;
    // A finger is not a plotter: the mark lands a little off where the player meant it.
    std::uniform_real_distribution<double> off(-kAimError, kAimError);
    mark_ = {plannedMark_.x + off(aim_), plannedMark_.y + off(aim_), 0};
    throws++;
    Vec2 p = Screen(best->object().Position());
    engine_.input().PointerDown(p.x, p.y);
    step_ = 1;
  }

  // A mark that brings the item into his box when it reaches his line, if there is one.
  bool Plan(const Zhovrak& z, const DroppedItems& d) {
    const int line = Zhovrak::currentLine;
    const double flight = d.FlightSeconds();
    const double t = (3 - line) * flight / 3 + 2.0 / 60;  // the gesture takes two more frames
    double x = 0;
    if (!Predict(z, t, x)) return false;
    const RunningLines& l = z.runningLines[line];
    const Vec3 target{x, l.leftBorder.y + 2.3 * l.scale, 0};
    const double camX = CamX();
    const Vec3 icon = d.object().Position();
    if (line == 0) {
      mark_ = target;
      return target.y >= d.minY;
    }
    double bestDist = 1e9;
    for (double mx = camX - 8.5; mx <= camX + 8.5; mx += 0.25)
      for (double my = d.minY; my <= 4.5; my += 0.25) {
        const std::vector<Vec3> nodes{icon, {(icon.x + mx) / 2, DroppedItems::kArcTopY, 0}, {mx, my, 0}};
        const Vec3 at = PathPoint(nodes, (3 - line) / 3.0);
        const double dist = std::hypot(at.x - target.x, at.y - target.y);
        if (dist < bestDist) {
          bestDist = dist;
          mark_ = {mx, my, 0};
        }
      }
    return bestDist < 0.8 * l.scale;
  }

  static constexpr double kAimError = 0.5;

  Engine engine_;
  std::mt19937 aim_;
  MainGame* main_ = nullptr;
  int step_ = 0, sinceLastPlan_ = 0;
  Vec3 mark_, plannedMark_;
};

TEST(HouseBalance, APlayerWhoPunchesNearAndThrowsFarBeatsTheFirstCostumeBeforeTheDuelInMostFights) {
  RegisterGame();
  constexpr int kFights = 20;
  int wins = 0;
  double winSeconds = 0;
  for (int seed = 1; seed <= kFights; ++seed) {
    Types().ResetStatics();
    Bot bot(static_cast<uint64_t>(seed));
    const bool won = bot.Play(8 * 60);
    if (won) {
      wins++;
      winSeconds += bot.seconds;
    }
    std::printf("fight %2d: %s after %5.1f s (%d throws, %d hits; %d punches)\n", seed, won ? "won " : "duel",
                bot.seconds, bot.throws, bot.Hits(won), bot.punches);
  }
  std::printf("the bot beat costume 0 before the duel in %d of %d fights (a win took %.0f s on average)\n",
              wins, kFights, wins ? winSeconds / wins : 0.0);
  RecordProperty("winsBeforeTheDuel", wins);
  EXPECT_GT(wins, kFights / 2);
}

}  // namespace
}  // namespace zh
