// The house fight drawn the way the game draws (pictures 1:1, nothing drawn
// beneath an opaque picture) against the way it drew before (every picture
// stretched from a size bucket, everything blended), on every screen class.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  int At(int x, int y, int c) const {
    return rgb[(static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * 3 + c];
  }
};

// The opening (the loading picture over the cover), the cover fading out, the fight.
const std::vector<double> kMoments = {2, 6.5, 9};

// The fight drawn one way, shot at each moment.
std::vector<Shot> Shots(int w, int h, DrawOptions draw, const std::string& dir) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  RegisterGame();
  Types().ResetStatics();
  SdlOptions opt;
  opt.width = w;
  opt.height = h;
  opt.offscreen = true;
  opt.draw = draw;
  opt.artCacheDir = dir + "/cache";
  std::string error;
  auto backend = CreateSdlBackend(opt, error);
  EXPECT_TRUE(backend) << error;
  if (!backend) return {};
  SdlBackend* sdl = static_cast<SdlBackend*>(backend.get());
  Engine engine({}, std::move(backend));
  PrepareDirectFight(engine, 0, "GameScene");
  engine.store().SetInt(SavedState::kFirstGame, 1);
  std::vector<std::string> errors;
  EXPECT_TRUE(engine.LoadScene("GameScene", &errors)) << (errors.empty() ? "" : errors[0]);
  std::vector<Shot> out;
  double t = 0;
  for (double at : kMoments) {
    for (; t < at - 1e-9; t += 0.05) engine.Frame(0.05);
    std::string png = dir + "/shot.png";
    EXPECT_TRUE(sdl->Screenshot(png, error)) << error;
    SDL_Surface* raw = IMG_Load(png.c_str());
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(raw);
    Shot shot;
    if (s) {
      shot.w = s->w;
      shot.h = s->h;
      for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        shot.rgb.insert(shot.rgb.end(), row, row + s->w * 3);
      }
      SDL_FreeSurface(s);
    }
    out.push_back(std::move(shot));
  }
  return out;
}

int Distance(const Shot& a, int ax, int ay, const Shot& b, int bx, int by) {
  int m = 0;
  for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(a.At(ax, ay, c) - b.At(bx, by, c)));
  return m;
}

// Softened by a 3 x 3 average: what a picture resampled at another size keeps.
Shot Soften(const Shot& a) {
  Shot b = a;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += a.At(x + dx, y + dy, c);
        b.rgb[(static_cast<size_t>(y) * a.w + x) * 3 + c] = static_cast<uint8_t>(sum / 9);
      }
  return b;
}

struct Mismatch {
  int worst = 0;
  size_t over = 0;  // pixels further off than the tolerance
};

// Each pixel of b against the closest colour a has within `reach` pixels of it.
Mismatch Against(const Shot& a, const Shot& b, int reach, int tolerance) {
  Mismatch m;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      int best = 255;
      for (int dy = -reach; dy <= reach && best > 0; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) best = std::min(best, Distance(a, x + dx, y + dy, b, x, y));
      m.worst = std::max(m.worst, best);
      m.over += best > tolerance;
    }
  return m;
}

struct ScreenClass {
  const char* name;
  int w, h;
};

void PrintTo(const ScreenClass& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

class DrawingModesTest : public ::testing::TestWithParam<ScreenClass> {};

TEST_P(DrawingModesTest, PicturesLookAsTheyDidBefore) {
  const ScreenClass sc = GetParam();
  std::string dir =
      (fs::temp_directory_path() / ("zh_modes_" + std::string(sc.name) + "_" + std::to_string(::getpid())))
          .string();
  DrawOptions before, uncut;
  before.exact = before.cull = false;
  uncut.cull = false;
  auto old = Shots(sc.w, sc.h, before, dir);
  auto full = Shots(sc.w, sc.h, uncut, dir);
  auto now = Shots(sc.w, sc.h, DrawOptions{}, dir);
  fs::remove_all(dir);
  ASSERT_EQ(old.size(), kMoments.size());
  ASSERT_EQ(full.size(), kMoments.size());
  ASSERT_EQ(now.size(), kMoments.size());
  for (size_t i = 0; i < kMoments.size(); ++i) {
    SCOPED_TRACE("at " + std::to_string(kMoments[i]) + " s");
    ASSERT_EQ(now[i].w, sc.w);
    ASSERT_EQ(now[i].h, sc.h);
    // What is left out beneath an opaque picture, and opaque pictures copied
    // without blending, change nothing at all.
    Mismatch cut = Against(full[i], now[i], 0, 1);
    EXPECT_EQ(cut.over, 0u) << "worst " << cut.worst;
    // Pictures rasterised at their own size are sharper and up to a pixel
    // away from where stretching put them; beyond that they are the same.
    Shot softOld = Soften(old[i]), softNow = Soften(now[i]);
    const size_t few = now[i].rgb.size() / 3 / 1000;
    for (const Mismatch& m : {Against(softOld, softNow, 1, 48), Against(softNow, softOld, 1, 48)}) {
      EXPECT_LE(m.over, few);
      EXPECT_LT(m.worst, 128);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreenClass, DrawingModesTest,
    ::testing::Values(ScreenClass{"Screen4x3", 640, 480}, ScreenClass{"Screen16x11", 704, 484},
                      ScreenClass{"Screen3x2", 720, 480}, ScreenClass{"Screen16x10", 768, 480},
                      ScreenClass{"Screen5x3", 800, 480}, ScreenClass{"Screen1024x600", 1024, 600},
                      ScreenClass{"Screen16x9", 854, 480}, ScreenClass{"Other", 960, 480}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zh
