// Thrown items in the house fight: what fifty of them in flight at once add to a frame's update.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench_common.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/path.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"

namespace zh {
namespace {

constexpr int kItems = 50;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int Live(Scene& s) {
  int n = 0;
  for (FlyingItems* fi : s.FindComponents<FlyingItems>()) n += fi->IsLive() && !fi->object().destroyed();
  return n;
}

// Microseconds per frame update, median over the frames, with `items` kept in flight all along.
double FrameMicros(int items, int frames, uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  MenuStartSeeding(engine.store());
  engine.store().SetInt("FirstGame", 1);
  // The longest flight there is, so that items stay up long enough to be many at once.
  engine.store().SetInt("OnionSpeed", FlyingItems::kMaxFlightSeconds);
  Types().ResetStatics();
  std::vector<std::string> errors;
  if (!engine.LoadScene("GameScene", &errors)) {
    std::fprintf(stderr, "GameScene: %s\n", errors.empty() ? "does not load" : errors.front().c_str());
    return -1;
  }
  Scene& s = *engine.scene();
  auto* main = s.FindComponent<MainGame>();
  DroppedItems* onion = main->farWeapons.at(0).get();
  for (int i = 0; i < 8 * 60; ++i) engine.Frame();  // the opening, and the fight is on
  int thrown = 0;
  auto launch = [&] {
    // As a release does: the path rewritten, then a clone of the template that flies at once.
    const double x = -8 + (thrown++ % 17);
    onion->flightPath->nodes = {{-6, -4, -1.8}, {(x - 6) / 2, 2.5, -1.8}, {x, 3.5, -1.8}};
    SceneObject* item = s.Clone(*onion->droppedObject);
    item->SetParent(nullptr);
    item->SetPosition({-6, -4, -1.8});
    item->SetActive(true);
  };
  std::vector<double> micros;
  micros.reserve(frames);
  for (int f = 0; f < frames; ++f) {
    while (Live(s) < items) launch();
    const double t0 = bench::Now();
    engine.Frame();
    micros.push_back((bench::Now() - t0) * 1e6);
  }
  return Median(micros);
}

}  // namespace
}  // namespace zh

int main(int argc, char** argv) {
  using namespace zh;
  const bool quick = bench::Quick(argc, argv);
  RegisterGame();
  const int frames = quick ? 600 : 6000;
  const double without = FrameMicros(0, frames, 1);
  const double with = FrameMicros(kItems, frames, 1);
  if (without < 0 || with < 0) return 1;
  std::printf("== thrown items in the house fight, %d frames each, median\n", frames);
  bench::Figure("frame update, no item in flight", without, "us", 100);
  bench::Figure("frame update, 50 items in flight", with, "us", 100);
  bench::Figure("what the 50 items add to a frame", with - without, "us", 100);
  return 0;
}
