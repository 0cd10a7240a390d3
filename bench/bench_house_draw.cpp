// Drawing the running house fight at 1280x720: our whole draw of a frame against
// a bare SDL replay of that frame's draw list, in software and (with a display) OpenGL.
//   bench_house_draw [--quick]     (run under `xvfb-run -a` to include OpenGL)
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench_common.h"
#include "draw_replay.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_drawer.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/store.h"

namespace fs = std::filesystem;
using namespace zh;
using bench::BareReplay;
using bench::Percentile;
using bench::Verdict;

namespace {

// The fight in one renderer. Returns false when a target is missed; a renderer
// that cannot be had is reported and counts as met.
bool HouseDraw(const std::string& renderer, bool offscreen, const std::string& cacheDir, bool quick) {
  int frames = quick ? 120 : 600;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SdlOptions opt;
  opt.width = 1280;
  opt.height = 720;
  opt.offscreen = offscreen;
  opt.renderer = renderer;
  opt.waitForArt = 1;
  opt.artCacheDir = cacheDir;
  std::string error;
  auto b = CreateSdlBackend(opt, error);
  if (!b) {
    std::printf("  %s: not available (%s)\n", renderer.c_str(), error.c_str());
    return true;
  }
  auto* sdl = static_cast<SdlBackend*>(b.get());
  std::string name = sdl->RendererName();
  if (renderer == "opengl" && name != "opengl") {
    std::printf("  opengl: not available (got %s)\n", name.c_str());
    return true;
  }
  Engine engine({}, std::move(b));
  PrepareDirectFight(engine, 0, "GameScene");
  // Straight into the fight, without the first-game help.
  engine.store().SetInt(SavedState::kFirstGame, 1);
  std::vector<std::string> errors;
  if (!engine.LoadScene("GameScene", &errors)) {
    std::printf("  %s: GameScene did not load\n", name.c_str());
    for (auto& e : errors) std::printf("    %s\n", e.c_str());
    return false;
  }
  // The opening cover and dialog are over, the fight is on and every picture on
  // screen is a texture. A quick run gets there in coarser steps: the software
  // renderer draws the dialog's full-screen layers slowly.
  double step = quick ? 1.0 / 20 : 1.0 / 60;
  for (double t = 0; t < 9; t += step) engine.Frame(step);

  auto loaded = [&] { return sdl->art().stats().rasterised + sdl->art().stats().fromDisk; };
  int loadedBefore = loaded();
  std::vector<double> ours, bare;
  size_t fewest = SIZE_MAX, most = 0;
  // Each sample a fresh frame of the running fight, the replay right after it,
  // so load from elsewhere on the machine falls on both alike.
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0 / 60);
    ours.push_back(sdl->lastDrawSeconds());
    const DrawList& list = sdl->lastDrawList();
    fewest = std::min(fewest, list.items.size());
    most = std::max(most, list.items.size());
    bare.push_back(BareReplay(sdl->renderer(), list));
  }
  if (!engine.scene() || engine.scene()->name() != "GameScene") {
    std::printf("  %s: the fight ended while measuring\n", name.c_str());
    return false;
  }
  double om = Percentile(ours, 0.5) * 1e3, op = Percentile(ours, 0.95) * 1e3;
  double bm = Percentile(bare, 0.5) * 1e3, bp = Percentile(bare, 0.95) * 1e3;
  double ratio = bm > 0 ? om / bm : 0, ratio95 = bp > 0 ? op / bp : 0;
  bool ratioOk = ratio <= 1.2;
  std::printf(
      "  %-9s (%zu-%zu items): ours median %.3f ms p95 %.3f ms | bare median %.3f ms p95 %.3f ms"
      " | ratio median %.2f p95 %.2f (target <= 1.20: %s)",
      name.c_str(), fewest, most, om, op, bm, bp, ratio, ratio95, Verdict(ratioOk));
  bool msOk = true;
  if (name == "opengl") {
    msOk = om <= 8;
    std::printf(" | median %.3f ms (target <= 8 ms: %s)", om, Verdict(msOk));
  }
  std::printf(" | pictures loaded while measuring: %d\n", loaded() - loadedBefore);
  return ratioOk && msOk;
}

// Each renderer in its own process: SDL is started and stopped once a process.
template <class F>
bool InChild(F&& stage) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    bool ok = stage();
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = bench::Quick(argc, argv);
  int frames = quick ? 120 : 600;
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  RegisterGame();
  // A cache of our own, so the figures do not depend on what the game left on disk.
  std::string cache = (fs::temp_directory_path() / ("zh_bench_house_" + std::to_string(getpid()))).string();
  bool ok = true;
  std::printf(
      "house fight at 1280x720, CPU time of a drawn frame (build, submit, present), "
      "ours / bare SDL replay of the same draw list (%d frames):\n",
      frames);
  ok &= InChild([&] { return HouseDraw("software", !getenv("DISPLAY"), cache, quick); });
  if (getenv("DISPLAY"))
    ok &= InChild([&] { return HouseDraw("opengl", false, cache, quick); });
  else
    std::printf("  opengl: not available (no display; run under xvfb-run -a)\n");
  fs::remove_all(cache);
  std::printf("%s\n", ok ? "all targets met" : "some targets missed");
  return 0;
}
