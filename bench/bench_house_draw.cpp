// The house fight at 1280x720: the CPU time of a drawn frame (ours against a
// bare SDL replay of the same draw list) in the fight and in its opening, and
// the start-up to the first complete frame with a warm and a cold art cache;
// in software and (with a display) OpenGL.
//   bench_house_draw [--quick]     (run under `xvfb-run -a` to include OpenGL)
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench_common.h"
#include "draw_replay.h"
#include "fight/main_game.h"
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

constexpr const char* kScene = "GameScene";

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool StartFight(Engine& engine, const std::string& what) {
  PrepareDirectFight(engine, 0, kScene);
  // Straight into the fight after the opening, without the first-game help.
  engine.store().SetInt(SavedState::kFirstGame, 1);
  std::vector<std::string> errors;
  if (engine.LoadScene(kScene, &errors)) return true;
  std::printf("  %s: %s did not load\n", what.c_str(), kScene);
  for (auto& e : errors) std::printf("    %s\n", e.c_str());
  return false;
}

struct Frames {
  std::vector<double> ours, bare;
  size_t fewest = SIZE_MAX, most = 0;
  double OursMs(double p) const { return Percentile(ours, p) * 1e3; }
  double BareMs(double p) const { return Percentile(bare, p) * 1e3; }
};

// Each sample a fresh frame, the replay right after it, so load from
// elsewhere on the machine falls on both alike.
void Sample(Engine& engine, SdlBackend& sdl, double step, int frames, Frames& out) {
  for (int i = 0; i < frames; ++i) {
    engine.Frame(step);
    out.ours.push_back(sdl.lastDrawSeconds());
    const DrawList& list = sdl.lastDrawList();
    out.fewest = std::min(out.fewest, list.items.size());
    out.most = std::max(out.most, list.items.size());
    out.bare.push_back(BareReplay(sdl.renderer(), list));
  }
}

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
  opt.pace = 0;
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
  if (!StartFight(engine, name)) return false;

  // The opening: the loading picture over the full-screen cover, from the end
  // of its fade-in to the start of its fade-out.
  double t = 0;
  auto run = [&](double until, double step) {
    for (; t < until; t += step) engine.Frame(step);
  };
  run(MainGame::kPictureFade, 1.0 / 60);
  Frames opening;
  const double openingSpan = MainGame::kPicturesOffAt - MainGame::kPictureFade - 0.2;
  int openingFrames = quick ? 60 : static_cast<int>(openingSpan * 60);
  Sample(engine, *sdl, openingSpan / openingFrames, openingFrames, opening);
  t += openingSpan;
  // The cover gone, the fight on and every picture on screen a texture.
  run(9, quick ? 1.0 / 20 : 1.0 / 60);

  auto loaded = [&] { return sdl->art().stats().rasterised + sdl->art().stats().fromDisk; };
  int loadedBefore = loaded();
  Frames fight;
  Sample(engine, *sdl, 1.0 / 60, frames, fight);
  if (!engine.scene() || engine.scene()->name() != kScene) {
    std::printf("  %s: the fight ended while measuring\n", name.c_str());
    return false;
  }
  double om = fight.OursMs(0.5), op = fight.OursMs(0.95), bm = fight.BareMs(0.5), bp = fight.BareMs(0.95);
  double ratio = bm > 0 ? om / bm : 0, ratio95 = bp > 0 ? op / bp : 0;
  bool ratioOk = ratio <= 1.2;
  double msTarget = name == "opengl" ? 8 : 2;
  bool msOk = om <= msTarget;
  std::printf(
      "  %-9s fight (%zu-%zu items): ours median %.3f ms p95 %.3f ms (target <= %.0f ms: %s) | bare median "
      "%.3f ms p95 %.3f ms | ratio median %.2f p95 %.2f (target <= 1.20: %s) | pictures loaded while "
      "measuring: %d\n",
      name.c_str(), fight.fewest, fight.most, om, op, msTarget, Verdict(msOk), bm, bp, ratio, ratio95,
      Verdict(ratioOk), loaded() - loadedBefore);
  double xm = opening.OursMs(0.5), xp = opening.OursMs(0.95);
  double xr = om > 0 ? xm / om : 0;
  // Cheaper than a fight frame is fine; dearer by more than a tenth is not.
  bool openingOk = xr <= 1.1;
  std::printf(
      "  %-9s opening (%zu-%zu items): ours median %.3f ms p95 %.3f ms | bare median %.3f ms | opening / "
      "fight %.2f (target <= 1.10: %s)\n",
      name.c_str(), opening.fewest, opening.most, xm, xp, opening.BareMs(0.5), xr, Verdict(openingOk));
  return ratioOk && msOk && openingOk;
}

// A fresh process, as the player starts the game: the window and renderer, the
// store, the fight scene, frames until one shows every picture. `primeSeconds`
// > 0 plays on that long afterwards, so the cache holds what a second start finds.
int StartUpChild(const std::string& renderer, const std::string& cacheDir, int64_t t0, double primeSeconds) {
  RegisterGame();
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SdlOptions opt;
  opt.width = 1280;
  opt.height = 720;
  opt.offscreen = renderer == "software" && !getenv("DISPLAY");
  opt.renderer = renderer;
  opt.waitForArt = 0;
  opt.artCacheDir = cacheDir + "/art-cache";
  opt.firstScene = kScene;
  std::string error;
  auto b = CreateSdlBackend(opt, error);
  if (!b) {
    std::printf("unavailable %s\n", error.c_str());
    return 3;
  }
  auto* sdl = static_cast<SdlBackend*>(b.get());
  std::string name = sdl->RendererName();
  EngineConfig config;
  config.storePath = cacheDir + "/store.db";
  Engine engine(config, std::move(b));
  if (!StartFight(engine, name)) return 1;
  const int64_t deadline = MonotonicNs() + 20 * 1000000000LL;
  do {
    engine.Frame();
  } while (!sdl->lastFrameComplete() && MonotonicNs() < deadline);
  // The frame is there once presented; a window then waits for the display's next picture.
  double sincePresent = static_cast<double>(SDL_GetPerformanceCounter() - sdl->presentedAt()) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
  double wallMs = (MonotonicNs() - t0) / 1e6 - sincePresent * 1e3, cpuMs = CpuSeconds() * 1e3;
  bool complete = sdl->lastFrameComplete();
  if (primeSeconds > 0) {
    const int64_t until = MonotonicNs() + static_cast<int64_t>(primeSeconds * 1e9);
    while (MonotonicNs() < until) engine.Frame();
  }
  std::printf("%s %s %.3f %.3f\n", complete ? "ok" : "incomplete", name.c_str(), wallMs, cpuMs);
  return complete ? 0 : 1;
}

struct StartUp {
  bool ok = false;
  std::string renderer, note;
  double wallMs = 0, cpuMs = 0;
};

// Runs this program again as a start-up child and reads its one line.
StartUp RunStartUp(const std::string& renderer, const std::string& cacheDir, double primeSeconds) {
  StartUp r;
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return r;
  std::string t0 = std::to_string(MonotonicNs());
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFd[1], STDOUT_FILENO);
    close(pipeFd[0]);
    std::string prime = std::to_string(primeSeconds);
    execl("/proc/self/exe", "bench_house_draw", "--start-up-child", renderer.c_str(), cacheDir.c_str(),
          t0.c_str(), prime.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFd[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  char state[32] = {}, name[64] = {};
  if (std::sscanf(out.c_str(), "%31s %63s %lf %lf", state, name, &r.wallMs, &r.cpuMs) == 4 &&
      std::strcmp(state, "ok") == 0) {
    r.ok = true;
    r.renderer = name;
  } else {
    r.note = out.empty() ? "no answer" : out.substr(0, out.find('\n'));
  }
  return r;
}

// Medians of several starts: cold with a fresh cache each time, warm from a
// cache a primed start filled.
bool StartUpFigures(const std::string& renderer, const std::string& root, bool quick) {
  int runs = quick ? 3 : 7;
  std::vector<double> coldWall, coldCpu, warmWall, warmCpu;
  std::string name = renderer;
  for (int i = 0; i < runs; ++i) {
    std::string dir = root + "/cold-" + std::to_string(i);
    fs::create_directories(dir);
    StartUp s = RunStartUp(renderer, dir, 0);
    fs::remove_all(dir);
    if (!s.ok) {
      std::printf("  start-up (%s): not measured (%s)\n", renderer.c_str(), s.note.c_str());
      return s.note.rfind("unavailable", 0) == 0;
    }
    name = s.renderer;
    coldWall.push_back(s.wallMs);
    coldCpu.push_back(s.cpuMs);
  }
  std::string warmDir = root + "/warm";
  fs::create_directories(warmDir);
  RunStartUp(renderer, warmDir, 4);
  for (int i = 0; i < runs; ++i) {
    StartUp s = RunStartUp(renderer, warmDir, 0);
    if (!s.ok) {
      std::printf("  start-up (%s): warm start not measured (%s)\n", renderer.c_str(), s.note.c_str());
      return false;
    }
    warmWall.push_back(s.wallMs);
    warmCpu.push_back(s.cpuMs);
  }
  fs::remove_all(warmDir);
  double ww = Percentile(warmWall, 0.5), wc = Percentile(warmCpu, 0.5);
  double cw = Percentile(coldWall, 0.5), cc = Percentile(coldCpu, 0.5);
  bool warmOk = ww <= 150, coldOk = cc <= wc + 200;
  std::printf(
      "  %-9s start-up to the first complete frame (median of %d): warm %.0f ms (target <= 150 ms: %s), CPU "
      "%.0f ms | cold %.0f ms, CPU %.0f ms (target <= warm CPU + 200 = %.0f ms: %s)\n",
      name.c_str(), runs, ww, Verdict(warmOk), wc, cw, cc, wc + 200, Verdict(coldOk));
  return warmOk && coldOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (argc == 6 && std::strcmp(argv[1], "--start-up-child") == 0)
    return StartUpChild(argv[2], argv[3], std::atoll(argv[4]), std::atof(argv[5]));
  bool quick = bench::Quick(argc, argv);
  int frames = quick ? 120 : 600;
  RegisterGame();
  // A cache of our own, so the figures do not depend on what the game left on disk.
  std::string root = (fs::temp_directory_path() / ("zh_bench_house_" + std::to_string(getpid()))).string();
  std::string cache = root + "/frames-cache";
  bool display = getenv("DISPLAY") != nullptr;
  bool ok = true;
  std::printf(
      "house fight at 1280x720, CPU time of a drawn frame (build, submit, present), "
      "ours / bare SDL replay of the same draw list (%d fight frames):\n",
      frames);
  ok &= bench::InChild([&] { return HouseDraw("software", !display, cache, quick); });
  if (display)
    ok &= bench::InChild([&] { return HouseDraw("opengl", false, cache, quick); });
  else
    std::printf("  opengl: not available (no display; run under xvfb-run -a)\n");
  std::printf("house fight at 1280x720, start-up to the first frame that shows every picture:\n");
  ok &= StartUpFigures("software", root, quick);
  if (display)
    ok &= StartUpFigures("opengl", root, quick);
  else
    std::printf("  opengl: not available (no display; run under xvfb-run -a)\n");
  fs::remove_all(root);
  std::printf("%s\n", ok ? "all targets met" : "some targets missed");
  return 0;
}
