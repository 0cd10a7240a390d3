// The menu and the house fight drawn offscreen as the game draws them: how long until every picture
// of the menu is on screen (cold and warm art cache), and the longest frame around the switches
// menu → fight and fight → menu with a warm cache.
//   bench_scene_switch [--quick]
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_types.h"
#include "bench_common.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/sdl_backend.h"

namespace fs = std::filesystem;
using namespace zh;

namespace {

struct Run {
  std::unique_ptr<Engine> engine;
  SdlBackend* sdl = nullptr;
};

Run Open(const std::string& cache) {
  SdlOptions opt;
  opt.offscreen = true;
  opt.waitForArt = 0;
  opt.artCacheDir = cache;
  std::string error;
  auto b = CreateSdlBackend(opt, error);
  Run r;
  if (!b) {
    std::printf("no screen: %s\n", error.c_str());
    return r;
  }
  r.sdl = static_cast<SdlBackend*>(b.get());
  r.engine = std::make_unique<Engine>(EngineConfig{}, std::move(b));
  return r;
}

// Frames until every picture the scene shows is a texture; seconds.
double UntilDrawn(Run& r) {
  double t0 = bench::Now();
  r.engine->Frame(1.0 / 60);
  while (r.sdl->art().Pending() > 0 && bench::Now() - t0 < 30) {
    SDL_Delay(1);
    r.engine->Frame(1.0 / 60);
  }
  return bench::Now() - t0;
}

// The longest single frame from the one that asks for the scene to `frames` after it; seconds.
double LongestFrameOfSwitch(Run& r, const std::string& to, int frames) {
  double longest = 0;
  r.engine->RequestScene(to);
  for (int i = 0; i < frames; ++i) {
    double t0 = bench::Now();
    r.engine->Frame(1.0 / 60);
    longest = std::max(longest, bench::Now() - t0);
  }
  if (r.engine->scene()->name() != to) std::printf("  (the switch to %s did not happen)\n", to.c_str());
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = bench::Quick(argc, argv);
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  RegisterGame();
  const std::string cache =
      (fs::temp_directory_path() / ("zh_bench_switch_" + std::to_string(getpid()))).string();
  const int rounds = quick ? 2 : 6;
  bool ok = true;

  ok &= bench::InChild([&] {
    Run r = Open(cache);
    if (!r.engine || !r.engine->LoadScene("MainMenu")) return false;
    bench::Figure("menu fully drawn, cold art cache", UntilDrawn(r) * 1e3, "ms", 3000);
    r.engine->LoadScene("GameScene");
    bench::Figure("house fight fully drawn, cold art cache", UntilDrawn(r) * 1e3, "ms", 3000);
    return true;
  });

  // A fresh process, as the next start of the game: the pictures are on disk, not yet on the card.
  ok &= bench::InChild([&] {
    Run r = Open(cache);
    if (!r.engine || !r.engine->LoadScene("MainMenu")) return false;
    bench::Figure("menu fully drawn, warm art cache", UntilDrawn(r) * 1e3, "ms", 1000);
    double toFight = 0, toMenu = 0;
    for (int i = 0; i < rounds; ++i) {
      toFight = std::max(toFight, LongestFrameOfSwitch(r, "GameScene", 120));
      toMenu = std::max(toMenu, LongestFrameOfSwitch(r, "MainMenu", 120));
    }
    bench::Figure("menu -> fight: longest frame, warm cache", toFight * 1e3, "ms", 50);
    bench::Figure("fight -> menu: longest frame, warm cache", toMenu * 1e3, "ms", 50);
    return toFight <= 0.05 && toMenu <= 0.05;
  });

  fs::remove_all(cache);
  std::printf("%s\n", ok ? "all targets met" : "some targets missed");
  return 0;
}
