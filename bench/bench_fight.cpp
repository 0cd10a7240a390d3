// Whole fights in the house, at the lake and in the field, headless: how much faster than real time each
// runs and what one frame costs.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench_common.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {
namespace {

// Plays one-minute fights with scripted punches and pools their frame times for each place, so
// median and p99 are taken over all fights there. A fight has its own Engine, but level, role and
// current weapon are statics that outlive it, so OneFight resets and sets them before loading the
// scene. A scene that fails to load leaves the samples empty, which main takes as its cue to exit
// with 1.
constexpr double kFrame = 1.0 / 60.0;

struct FightRun {
  std::vector<double> frameMicros;
  double cpuSeconds = 0;
  double gameSeconds = 0;
};

// One minute from the scene load: the opening, then a player who punches twice a second.
FightRun OneFight(const char* scene, uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  engine.store().SetInt("FirstGame", 1);
  // Comes before the two assignments below, so the reset cannot undo them.
  Types().ResetStatics();
  MainMenu::currentLevel = LevelOfScene(scene);
  // Seeds 1, 2, 3 and 4 give roles 1, 2, 0 and 1, so even a quick run covers all three.
  Zhovrak::currentRole = static_cast<int>(seed % 3);
  std::vector<std::string> errors;
  FightRun run;
  if (!engine.LoadScene(scene, &errors)) {
    std::fprintf(stderr, "%s: %s\n", scene, errors.empty() ? "does not load" : errors.front().c_str());
    return run;
  }
  auto* main = engine.scene()->FindComponent<MainGame>();
  const int frames = static_cast<int>(60 / kFrame);
  run.frameMicros.reserve(frames);
  const std::clock_t cpu0 = std::clock();
  for (int f = 0; f < frames; ++f) {
    // Read anew each frame because the weapon can change during play; the index is checked at both
    // ends before use.
    int w = MainGame::currentWeapon;
    if (main && f % 30 == 0 && w >= 0 && w < static_cast<int>(main->punchTypes.size()) &&
        main->punchTypes[w]) {
      SceneObject& weapon = main->punchTypes[w]->object();
      Vec3 at = weapon.Position();
      // Aims at the middle of the collider when there is one, otherwise at the object's own
      // position.
      if (auto* box = weapon.GetComponent<BoxCollider>()) at = box->WorldBounds().Center();
      Vec2 p = engine.WorldToScreen(at);
      engine.input().PointerDown(p.x, p.y);
    } else if (engine.input().pointerHeld) {
      // Frame 0 presses and frame 1 releases, then 30 and 31, and so on: up to 120 punches in 3600
      // frames.
      engine.input().PointerUp(engine.input().pointer.x, engine.input().pointer.y);
    }
    // Only the engine's frame is timed here; the aiming above is left out of the samples but is
    // part of cpuSeconds.
    const double t0 = bench::Now();
    engine.Frame();
    run.frameMicros.push_back((bench::Now() - t0) * 1e6);
  }
  run.cpuSeconds = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  run.gameSeconds = engine.clock().realTime;
  return run;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Four values at q 0.5 give index 2, the upper middle one; the clamp keeps q = 1 from reading
  // past the end.
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace
}  // namespace zh

int main(int argc, char** argv) {
  using namespace zh;
  const bool quick = bench::Quick(argc, argv);
  RegisterGame();
  const int fights = quick ? 4 : 40;
  struct Place {
    const char* scene;
    const char* name;
  };
  for (const Place& place :
       {Place{"GameScene", "house"}, Place{"GameSceneLake", "lake"}, Place{"GameSceneField", "field"}}) {
    std::vector<double> micros;
    double cpu = 0, game = 0;
    for (int i = 0; i < fights; ++i) {
      FightRun r = OneFight(place.scene, static_cast<uint64_t>(i + 1));
      if (r.frameMicros.empty()) return 1;
      micros.insert(micros.end(), r.frameMicros.begin(), r.frameMicros.end());
      cpu += r.cpuSeconds;
      game += r.gameSeconds;
    }
    std::printf("== %s fight, %d simulated minutes headless (%zu frames)\n", place.name, fights,
                micros.size());
    bench::Figure("simulated seconds per CPU second", cpu > 0 ? game / cpu : 1e9, "x", 500, false);
    bench::Figure("frame update, median", Percentile(micros, 0.5), "us", 100);
    bench::Figure("frame update, p99", Percentile(micros, 0.99), "us", 100);
  }
  return 0;
}
