// Drawing cost against a bare SDL replay of the same frame, start-up time,
// art loading time (cold and warm disk cache) and resident memory.
//   bench_draw [--quick]     (run under `xvfb-run -a` to include OpenGL)
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "draw_replay.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_drawer.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sprite.h"
#include "platform/text_label.h"

namespace fs = std::filesystem;
using namespace zh;
using bench::BareReplay;
using bench::Percentile;
using bench::Verdict;

namespace {

// Generates a folder of SVG pictures, builds scenes from them and measures start-up, art loading
// and drawing, with a forked child for each stage. The children share the folder on disk but no
// memory, and pass back only an exit status, which main gathers into one verdict. The order of
// stages matters: the art stage fills the cache folder that the drawing stages use afterwards,
// while start-up has a cache folder of its own. This counter value is the zero point for start-up
// time, and InChild sets it again in the child.
uint64_t processStart = SDL_GetPerformanceCounter();

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Linux gives VmRSS in kB, and atof skips the blanks before the number and stops at the unit, so
// "204800 kB" becomes 200. Without such a line the result is 0.
double ResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Pictures about as busy as the game's characters: a few dozen curved shapes.
void WriteArt(const std::string& root, int count) {
  fs::create_directories(root + "/art");
  // The fixed seed makes the pictures repeat from run to run, so figures can be compared.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < count; ++i) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"400\" viewBox=\"0 0 300 400\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
        "stop-color=\"#fc6\"/>"
        "<stop offset=\"1\" stop-color=\"#a52\"/></linearGradient></defs>"
        "<ellipse cx=\"150\" cy=\"220\" rx=\"120\" ry=\"170\" fill=\"url(#g)\" stroke=\"#321\" "
        "stroke-width=\"6\"/>";
    for (int k = 0; k < 40; ++k) {
      char buf[400];
      int r = static_cast<int>(u(rng) * 255), g = static_cast<int>(u(rng) * 255),
          b = static_cast<int>(u(rng) * 255);
      std::snprintf(buf, sizeof buf,
                    "<path d=\"M%.0f %.0f C %.0f %.0f, %.0f %.0f, %.0f %.0f Z\" fill=\"#%02x%02x%02x\" "
                    "stroke=\"#222\" stroke-width=\"3\" opacity=\"0.9\"/>",
                    u(rng) * 300, u(rng) * 400, u(rng) * 300, u(rng) * 400, u(rng) * 300, u(rng) * 400,
                    u(rng) * 300, u(rng) * 400, r, g, b);
      svg += buf;
    }
    svg += "</svg>";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a backend looks for it.
    std::ofstream(root + "/art/pic" + std::to_string(i) + ".svg") << svg;
  }
}

// The same arguments give the same scene, because the random numbers come from the seed alone. The
// cold and warm art timings rely on this to load equal work. The picture count must not be 0, as
// it is used as a divisor.
std::unique_ptr<Scene> BuildScene(Engine& engine, int sprites, int pictures, uint32_t seed) {
  auto s = std::make_unique<Scene>(engine, "Bench");
  SceneObject* cam = s->CreateObject("Main Camera");
  cam->localPosition = {0, 0, -10};
  cam->AddComponent<Camera>()->background = {0.55, 0.78, 0.9, 1};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < sprites; ++i) {
    SceneObject* o = s->CreateObject("S" + std::to_string(i));
    // Maps 0..1 to x -8..8, y -4.5..4.5 and z -2..2. A braced list is evaluated left to right, so
    // the random numbers are used in a fixed order.
    o->localPosition = {u(rng) * 16 - 8, u(rng) * 9 - 4.5, u(rng) * 4 - 2};
    // Only every fifth sprite draws a random number here; changing that share shifts the random
    // values of the sprites after it.
    o->localRotation = {0, 0, i % 5 == 0 ? u(rng) * 360 : 0};
    o->localScale = {i % 7 == 0 ? -1.0 : 1.0, 1, 1};
    auto* sp = o->AddComponent<Sprite>();
    sp->sprite = "pic" + std::to_string(i % pictures);
    double h = 0.6 + u(rng) * 1.4;
    sp->size = {h * 0.75, h};
    sp->sortingOrder = i % 4;
    sp->color = {1, 1, 1, i % 3 == 0 ? 0.7 : 1.0};
  }
  for (int i = 0; i < 6; ++i) {
    SceneObject* o = s->CreateObject("L" + std::to_string(i));
    o->localPosition = {-5 + i * 2.0, 4.3, -3};
    auto* t = o->AddComponent<TextLabel>();
    t->text = "Счёт " + std::to_string(i * 125);
    t->size = 0.5;
    // Higher than the 0 to 3 given to the sprites.
    t->sortingOrder = 10;
  }
  return s;
}

struct Run {
  std::string renderer;
  bool offscreen;
};

bool DrawRatio(const Run& run, const std::string& root, int sprites, int warm, int frames) {
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // With vsync on, presenting could wait for the display and that wait would drown the drawing
  // cost.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SdlOptions opt;
  opt.offscreen = run.offscreen;
  opt.renderer = run.renderer;
  opt.waitForArt = 1;
  opt.artCacheDir = root + "/cache";
  std::string error;
  auto b = CreateSdlBackend(opt, error);
  if (!b) {
    std::printf("  %-9s %5d sprites: skipped (%s)\n", run.renderer.c_str(), sprites, error.c_str());
    // A renderer this machine lacks is reported as skipped and does not count as a missed target.
    return true;
  }
  // Taken before the move below leaves b empty. The engine owns the backend from then on, so this
  // pointer must not outlive it.
  auto* sdl = static_cast<SdlBackend*>(b.get());
  EngineConfig config;
  config.assetRoots = {root};
  Engine engine(config, std::move(b));
  engine.AdoptScene(BuildScene(engine, sprites, 16, 11));
  // These frames are not recorded, which keeps first-use costs out of the samples.
  for (int i = 0; i < warm; ++i) engine.Frame(1.0 / 60);
  std::vector<double> ours, bare;
  // Alternating frames, so load from elsewhere on the machine falls on both alike.
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0 / 60);
    ours.push_back(sdl->lastDrawSeconds());
    // Replays the list of the frame just drawn, so both samples of a pair cover the same items.
    bare.push_back(BareReplay(sdl->renderer(), sdl->lastDrawList()));
  }
  const DrawList& list = sdl->lastDrawList();
  double om = Percentile(ours, 0.5), bm = Percentile(bare, 0.5);
  double op = Percentile(ours, 0.95), bp = Percentile(bare, 0.95);
  // Medians of 0.84 ms and 0.75 ms give 1.12, within the 1.20 limit. The p95 ratio is printed but
  // does not affect the verdict; a bare time of 0 yields 0 instead of a division by zero.
  double ratio = bm > 0 ? om / bm : 0, ratio95 = bp > 0 ? op / bp : 0;
  std::printf(
      "  %-9s %5d sprites (%zu drawn): ours median %.3f ms p95 %.3f ms | bare median %.3f ms p95 %.3f ms"
      " | ratio median %.2f p95 %.2f (target <= 1.20: %s) | resident %.0f MB (target <= 150 MB: %s)\n",
      sdl->RendererName().c_str(), sprites, list.items.size(), om * 1e3, op * 1e3, bm * 1e3, bp * 1e3, ratio,
      ratio95, Verdict(ratio <= 1.2), ResidentMb(), Verdict(ResidentMb() <= 150));
  if (ResidentMb() > 150) return false;
  return ratio <= 1.2;
}

// Frames until every picture of the scene is a texture, drawing what is ready.
double ArtReady(const std::string& root, const std::string& cacheDir, int sprites) {
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SdlOptions opt;
  opt.offscreen = true;
  opt.waitForArt = 0;
  opt.artCacheDir = cacheDir;
  std::string error;
  auto b = CreateSdlBackend(opt, error);
  if (!b) return -1;
  auto* sdl = static_cast<SdlBackend*>(b.get());
  EngineConfig config;
  config.assetRoots = {root};
  Engine engine(config, std::move(b));
  // The clock starts once the backend and engine exist, so the figure covers building the scene,
  // adopting it and the frames, but not opening the renderer.
  double t0 = Now();
  engine.AdoptScene(BuildScene(engine, sprites, 16, 11));
  engine.Frame(1.0 / 60);
  // Gives up after 30 seconds, so a picture that never finishes cannot hang the run; such a time
  // is far beyond both targets.
  while (sdl->art().Pending() > 0 && Now() - t0 < 30) {
    SDL_Delay(1);
    engine.Frame(1.0 / 60);
  }
  // One more frame after the last picture arrives, so that it is drawn too, and its cost is part
  // of the result.
  engine.Frame(1.0 / 60);
  return Now() - t0;
}

}  // namespace

// Each stage runs in its own process, as the game would: memory and start-up
// figures are not coloured by the stages before it.
template <class F>
bool InChild(F&& stage) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    // Otherwise the child would count from the parent's start and include the stages before it.
    processStart = SDL_GetPerformanceCounter();
    bool ok = stage();
    std::fflush(stdout);
    // Leaves without running the exit handlers and static destructors inherited from the parent.
    // It does not flush stdio either, hence the flush above.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal did not exit normally, so a crash counts as a failed stage.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  int warm = quick ? 10 : 120, frames = quick ? 60 : 600;
  // Set before the first fork, so the children inherit it; a driver already chosen in the
  // environment is kept.
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The process id keeps two runs at the same time out of each other's folder.
  std::string root = (fs::temp_directory_path() / ("zh_bench_draw_" + std::to_string(getpid()))).string();
  WriteArt(root, 16);
  bool ok = true;

  // Start-up: from the process start to the Demo scene's first drawn frame, art cache cold.
  ok &= InChild([&] {
    SdlOptions opt;
    opt.offscreen = !getenv("DISPLAY");
    opt.waitForArt = 0;
    opt.artCacheDir = root + "/startup-cache";
    std::string error;
    auto b = CreateSdlBackend(opt, error);
    if (!b) {
      std::printf("start-up: no screen (%s)\n", error.c_str());
      return true;
    }
    std::string name = static_cast<SdlBackend*>(b.get())->RendererName();
    Engine engine({}, std::move(b));
    engine.LoadScene("Demo");
    engine.Frame(1.0 / 60);
    // Ticks times 1000 over ticks per second: 250,000,000 ticks at 1 GHz are 250 ms.
    double ms =
        static_cast<double>(SDL_GetPerformanceCounter() - processStart) * 1e3 / SDL_GetPerformanceFrequency();
    std::printf("start-up to first drawn frame (%s): %.0f ms (target <= 300 ms: %s), resident %.0f MB\n",
                name.c_str(), ms, Verdict(ms <= 300), ResidentMb());
    return ms <= 300;
  });

  ok &= InChild([&] {
    // The folder is new, so this call has to decode the pictures and leaves the cache for the next
    // call. The two calls must stay in this order.
    double cold = ArtReady(root, root + "/cache", 1000);
    double warmT = ArtReady(root, root + "/cache", 1000);
    std::printf(
        "scene art ready (16 pictures, 1000 sprites): cold cache %.0f ms (target <= 3000 ms: %s), "
        "warm cache %.0f ms (target <= 1000 ms: %s)\n",
        cold * 1e3, Verdict(cold <= 3), warmT * 1e3, Verdict(warmT <= 1));
    return cold <= 3 && warmT <= 1;
  });

  std::printf(
      "CPU time of a drawn frame (build, submit, present), ours / bare SDL replay of the same draw list "
      "(%d frames):\n",
      frames);
  std::vector<Run> runs = {{"software", true}};
  if (getenv("DISPLAY"))
    runs.push_back({"opengl", false});
  else
    std::printf("  opengl: skipped (no display; run under xvfb-run -a)\n");
  // The &= does not short-circuit, so a missed target still lets the remaining renderers and
  // sprite counts run.
  for (const Run& run : runs)
    for (int n : {200, 1000}) ok &= InChild([&] { return DrawRatio(run, root, n, warm, frames); });

  fs::remove_all(root);
  std::printf("%s\n", ok ? "all targets met" : "some targets missed");
  return 0;
}
