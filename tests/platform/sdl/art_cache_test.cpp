// The art cache on disk: rasters kept with their opacity, damaged files made
// again, and the first scene's pictures read before the renderer exists.
#include "platform/sdl/art_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/art_manifest.h"
#include "platform/sdl/raster_file.h"
#include "platform/sdl/sdl_fixture.h"
#include "platform/sprite.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

SDL_Surface* Argb(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Tests index the result as one flat array of w * h pixels, which holds only while a row has no
// padding, that is while pitch equals w * 4.
uint32_t* Pixels(SDL_Surface* s) { return static_cast<uint32_t*>(s->pixels); }

// Goes row by row because two surfaces of one size may differ in pitch. Only w * 4 bytes of a row
// are compared, so padding never counts as a difference.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<uint8_t*>(b->pixels) + y * b->pitch, a->w * 4u) != 0)
      return false;
  return true;
}

// Looks at the top level of the folder only, and the extension is given with its dot. The order of
// the result is unspecified, so callers use the count or the sole entry.
std::vector<std::string> Files(const std::string& dir, const std::string& ext) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ext) out.push_back(e.path().string());
  return out;
}

// Gives each test a folder of its own with two pictures. SdlScreens built on the same root within
// a test share its cache folder, which is how a second start is imitated.
class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseOffscreenDrivers();
    root = testing::TempDir("artcache");
    // A square all over, and a disc with clear corners.
    testing::WriteFile(root + "/art/square.svg", testing::SquareSvg("#ff0000", "#00ff00"));
    testing::WriteFile(
        root + "/art/disc.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<circle cx="50" cy="50" r="50" fill="#0000ff"/></svg>)");
  }
  void TearDown() override { fs::remove_all(root); }

  Sprite* Add(testing::SdlScreen& s, const std::string& art, Vec3 pos, Vec2 size) {
    // The x position is part of the name, so the same art at two places gives two differently
    // named objects.
    SceneObject* o = s.scene->CreateObject(art + std::to_string(pos.x));
    o->localPosition = pos;
    auto* sp = o->AddComponent<Sprite>();
    sp->sprite = art;
    sp->size = size;
    return sp;
  }
  std::string root;
};

TEST_F(ArtCacheTest, RastersComeBackAsTheyWereWritten) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(3);
  struct Case {
    const char* what;
    int w, h;
    int kind;  // 0 one colour, 1 noise, 2 runs and clear pixels
  } cases[] = {{"one pixel", 1, 1, 0}, {"one colour", 64, 33, 0}, {"noise", 31, 17, 1}, {"runs", 200, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* s = Argb(c.w, c.h);
    // The last kind makes runs of 7 pixels with the values 0, 0x7f102030 and 0xfe204060. Their
    // alphas are 0, 0x7f and 0xfe, so none is fully opaque. As 200 is not a multiple of 7, runs
    // also cross from one row to the next.
    for (int i = 0; i < c.w * c.h; ++i)
      Pixels(s)[i] = c.kind == 0   ? 0xff336699u
                     : c.kind == 1 ? static_cast<uint32_t>(rng())
                                   : (i / 7 % 3) * 0x7f102030u;
    std::string path = root + "/r.zra";
    const bool opaque = RasterFile::Opaque(s);
    EXPECT_EQ(opaque, c.kind == 0);
    ASSERT_TRUE(RasterFile::Write(path, s, opaque));
    // Starts as the opposite of the right answer, so the check below fails if Read leaves it
    // unset.
    bool readOpaque = !opaque;
    SDL_Surface* back = RasterFile::Read(path, readOpaque);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(s, back));
    EXPECT_EQ(readOpaque, opaque);
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
  }
  EXPECT_TRUE(Files(root, ".zra").size() == 1 && Files(root, ".tmp").empty()) << "no half-written files left";
}

TEST_F(ArtCacheTest, ADamagedRasterIsRefused) {
  SDL_Surface* s = Argb(40, 10);
  // Four of five pixels carry their own index and so differ from their neighbours. The fifth is
  // half clear, which fits the false passed to Write.
  for (int i = 0; i < 400; ++i) Pixels(s)[i] = i % 5 == 0 ? 0x80ffffffu : 0xff000000u + i;
  std::string good = root + "/good.zra";
  ASSERT_TRUE(RasterFile::Write(good, s, false));
  SDL_FreeSurface(s);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Returns a copy with the four bytes at the given offset replaced, so the good bytes stay whole
  // for the next case.
  auto word = [&](size_t at, uint32_t v) {
    std::string b = bytes;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  // The cases patch the width at byte 4 and the first run at byte 20, right after the header. The
  // picture has 40 * 10 = 400 pixels, so a run of 401 would write one past the end, and a run of 0
  // would make no progress.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", bytes.substr(0, bytes.size() - 3)},
      {"a byte more", bytes + "x"},
      {"another kind", "PNG!" + bytes.substr(4)},
      {"no pixels", bytes.substr(0, 20)},
      {"wider than written", word(4, 41)},
      {"a run past the end", word(20, 0x80000000u | 401)},
      {"an empty run", word(20, 0)},
      {"huge", word(4, 1u << 30)},
  };
  for (const Case& c : cases) {
    std::string path = root + "/bad.zra";
    testing::WriteFile(path, c.bytes);
    bool opaque = false;
    SDL_Surface* r = RasterFile::Read(path, opaque);
    EXPECT_EQ(r, nullptr) << c.what;
    // SDL_FreeSurface accepts null, the expected result here. It matters only when the check above
    // has failed and a surface came back.
    SDL_FreeSurface(r);
  }
  bool opaque = true;
  EXPECT_EQ(RasterFile::Read(root + "/none.zra", opaque), nullptr);
}

TEST_F(ArtCacheTest, OpacityIsFoundFromThePixelsAndKeptWithTheRaster) {
  // Both rounds use the same root, so the second finds the files that the first one wrote. The
  // expected opacity is the same whichever way the raster came.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "rasterised" : "from the disk");
    testing::SdlScreen s(root);
    Add(s, "square", {-3, 0, 0}, {2, 2});
    Add(s, "disc", {3, 0, 0}, {2, 2});
    s.Start();
    s.engine->Frame(1.0 / 60);
    const DrawList& list = s.backend->lastDrawList();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].opaque != list.items[1].opaque);
    for (const DrawItem& d : list.items) {
      // At 30 px a unit the square's left edge is at 200 - 4 * 30 = 80 and the disc's at 200 + 2 *
      // 30 = 260, so 200 tells them apart without relying on draw order.
      bool isSquare = d.dst.x < 200;
      EXPECT_EQ(d.opaque, isSquare);
    }
    EXPECT_EQ(s.backend->art().stats().rasterised, run == 0 ? 2 : 0);
    EXPECT_EQ(s.backend->art().stats().fromDisk, run == 0 ? 0 : 2);
  }
}

TEST_F(ArtCacheTest, ADamagedCachedRasterIsMadeAgain) {
  {
    testing::SdlScreen s(root);
    Add(s, "square", {0, 0, 0}, {2, 2});
    s.Start();
    s.engine->Frame(1.0 / 60);
  }
  // The first screen is closed by the end of its block, so the file is overwritten between two
  // runs and not under a running one.
  auto cached = Files(root + "/cache", ".zra");
  ASSERT_EQ(cached.size(), 1u);
  testing::WriteFile(cached[0], "ZHR1 and then nothing that makes sense");
  testing::SdlScreen s(root);
  Add(s, "square", {0, 0, 0}, {2, 2});
  s.Start();
  s.engine->Frame(1.0 / 60);
  EXPECT_EQ(s.backend->art().stats().rasterised, 1);
  // The square spans -1 to 1, so this is the middle of its red left half, well away from the seam
  // with the green.
  Vec2 at = s.engine->WorldToScreen({-0.5, 0, 0});
  testing::Rgb left = s.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_TRUE(left.r > 240 && left.g < 15) << "drawn right, not from the damaged file";
  bool opaque = false;
  // Reads the same path that was damaged, so the new raster must have replaced the bad file under
  // its own name.
  SDL_Surface* again = RasterFile::Read(cached[0], opaque);
  EXPECT_NE(again, nullptr) << "the file is good again";
  EXPECT_TRUE(opaque);
  SDL_FreeSurface(again);
}

TEST_F(ArtCacheTest, TheFirstScenesPicturesAreReadBeforeItsFirstFrame) {
  testing::WriteFile(root + "/art/veil.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                     R"(<rect width="10" height="10" fill="#808080"/></svg>)");
  // Used for the recording run and both later starts, so all three ask for the same pictures at
  // the same sizes.
  auto scene = [&](testing::SdlScreen& s) {
    Add(s, "square", {-3, 0, 0}, {2, 2});
    Add(s, "disc", {3, 0, 0}, {1, 3});
    Add(s, "veil", {0, 4, 0}, {2, 1});
    s.Start();
  };
  {
    testing::SdlScreen s(root);
    scene(s);
    s.engine->Frame(1.0 / 60);
  }
  // What the scene asked for, in the order it needed it.
  const std::string list = ArtManifest::PathFor(root + "/cache", "T", 400, 300);
  auto items = ArtManifest::Read(list);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(fs::path(items[0].file).stem(), "veil") << "the top one first";
  EXPECT_EQ(fs::path(items[1].file).stem(), "disc");
  EXPECT_TRUE(items[1].exact);
  // The disc is 1 by 3 units, which at 30 px a unit makes 30 by 90.
  EXPECT_EQ(items[1].w, 30);
  EXPECT_EQ(items[1].h, 90);

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 2));
    SdlOptions opt;
    opt.firstScene = "T";
    // With no waiting for art, a complete first frame can come only from pictures that were ready
    // beforehand.
    opt.waitForArt = 0;
    testing::SdlScreen s(root, 400, 300, opt);
    // Before any frame, the workers have the pictures from the disk (and the one colour told).
    auto decoded = [&] {
      // Square and disc come from the disk. The veil is one flat grey and is counted as solid
      // instead.
      return s.backend->art().stats().fromDisk == 2 && s.backend->art().stats().solid == 1;
    };
    // Polls for about two seconds at most and stops as soon as the workers are done, so a slow
    // machine gets time and a fast one loses none.
    for (int i = 0; i < 1000 && !decoded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(decoded());
    scene(s);
    s.engine->Frame(1.0 / 60);
    EXPECT_TRUE(s.backend->lastFrameComplete()) << "the very first frame shows every picture";
    EXPECT_EQ(s.backend->lastDrawList().items.size(), 3u);
    EXPECT_EQ(s.backend->art().stats().rasterised, 0);
    s.engine->Frame(1.0 / 60);
  }
  // Starts that were over in a frame or two still leave the whole list for the next.
  EXPECT_EQ(ArtManifest::Read(list).size(), 3u);
}

TEST_F(ArtCacheTest, AFullCacheLetsTheRastersUsedLongestAgoGo) {
  const std::string dir = root + "/trim";
  fs::create_directories(dir);
  // One reading of the clock serves all three files, so their ages differ by exact hours.
  const auto now = fs::file_time_type::clock::now();
  for (int hoursAgo : {3, 2, 1}) {
    std::string f = dir + "/old" + std::to_string(hoursAgo) + ".zra";
    testing::WriteFile(f, std::string(10000, 'x'));
    // Set after the file is written, since writing stamps it with the current time.
    fs::last_write_time(f, now - std::chrono::hours(hoursAgo));
  }
  // Goes whatever its age, and its disappearance is what the loop below waits for as the sign that
  // the trim has run.
  testing::WriteFile(dir + "/older_cache.png", "png");
  {
    // The three old rasters make 30000 bytes against the 25000 given here. Dropping old3 alone
    // would leave 20000 plus the small new raster, yet old2 is expected to go as well, so the trim
    // goes on past the first file that brings it under the limit.
    ArtCache cache(nullptr, dir, 1, 25000);
    int id = cache.FileId(root + "/art/disc.svg");
    cache.StartRecording("T", 400, 300);
    bool failed = false;
    cache.Get(id, {30, 30, true, 0, true}, failed);
    cache.SubmitQueued();
    // The trim comes after what the scene asked for, once its first seconds are noted down.
    cache.StopRecording();
    for (int i = 0; i < 1000 && fs::exists(dir + "/older_cache.png"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(fs::exists(dir + "/older_cache.png"));
  EXPECT_FALSE(fs::exists(dir + "/old3.zra"));
  EXPECT_FALSE(fs::exists(dir + "/old2.zra"));
  EXPECT_TRUE(fs::exists(dir + "/old1.zra"));
  EXPECT_EQ(Files(dir, ".zra").size(), 2u) << "the picture just made is kept";
}

TEST(ArtManifestTest, ListsSurviveAndNamesStayInTheirFolder) {
  std::string dir = testing::TempDir("manifest");
  // The name holds slashes and parent steps. The path must still lie directly in the given folder,
  // so none of them may survive as separators.
  std::string path = ArtManifest::PathFor(dir, "../../etc/Game Scene", 1280, 720);
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir));
  // The space inside a path checks that the file name is read to the end of its line, and the
  // zeros check that an open size is kept as it is.
  std::vector<ArtManifest::Item> items = {
      {"/a/b c/room.svg", 2880, 720, true}, {"/a/hand.svg", 181, 0, false}, {"/a/x.png", 0, 0, false}};
  ASSERT_TRUE(ArtManifest::Write(path, items));
  auto back = ArtManifest::Read(path);
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].file, items[i].file);
    EXPECT_EQ(back[i].w, items[i].w);
    EXPECT_EQ(back[i].h, items[i].h);
    EXPECT_EQ(back[i].exact, items[i].exact);
  }
  // Lines that make no sense are skipped; a file of another kind is no list.
  testing::WriteFile(
      path, "zhovrak art manifest 1\n12 x 1 /a.svg\n-5 3 1 /b.svg\n10 10 1 /etc/passwd\n4 4 1 /c.svg\n");
  back = ArtManifest::Read(path);
  // Three of the four lines go: one has a letter for its height, one a negative width, and
  // /etc/passwd has good numbers, so the file name is checked as well.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].file, "/c.svg");
  // The same good line as before, now under another heading, so the first line alone decides
  // whether the file is read at all.
  testing::WriteFile(path, "something else\n4 4 1 /c.svg\n");
  EXPECT_TRUE(ArtManifest::Read(path).empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zh
