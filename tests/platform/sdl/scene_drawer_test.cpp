/*
 * Checks what reaches the screen when a scene is drawn, mostly by reading pixels back. A test
 * builds an SdlScreen on a temporary folder of small SVG pictures, adds objects, calls Start, runs
 * at least one frame and then samples colours at world positions or looks at the draw list. The
 * default window is 400 by 300 with 30 pixels to a unit, so about 6.6 units show on either side of
 * the centre and 5 above and below it. The art cache's counters tell whether a picture was
 * rasterised, read from the disk or found to be flat. Two tests need no window and call the
 * cache's static helpers directly.
 */
#include "platform/scene_drawer.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/sdl_fixture.h"
#include "platform/sdl/sdl_submit.h"
#include "platform/sprite.h"
#include "platform/text_label.h"

namespace zh {
namespace {

using testing::Rgb;
using testing::SdlScreen;

// The tolerance applies to each channel alone and absorbs rounding and blending: half of white
// over black may read 127 or 128.
bool Near(const Rgb& p, int r, int g, int b, int tol = 12) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

::testing::AssertionResult IsColor(const Rgb& p, int r, int g, int b) {
  // An AssertionResult instead of a bool lets a failure print both the pixel found and the colour
  // wanted.
  if (Near(p, r, g, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel is (" << p.r << "," << p.g << "," << p.b << "), expected ("
                                       << r << "," << g << "," << b << ")";
}

// The art is written afresh for each test into its own folder, so no test starts with a cache
// filled by another.
class SceneDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::TempDir("draw");
    testing::WriteFile(root + "/art/white.svg", testing::SquareSvg("#ffffff"));
    testing::WriteFile(root + "/art/red.svg", testing::SquareSvg("#ff0000"));
    testing::WriteFile(root + "/art/green.svg", testing::SquareSvg("#00ff00"));
    testing::WriteFile(root + "/art/redgreen.svg", testing::SquareSvg("#ff0000", "#00ff00"));
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Sprites are 2 by 2 units unless the test changes the returned sprite, so one placed at x = 3
  // covers 2 to 4. That is the basis for the sample points in the tests.
  Sprite* Add(SdlScreen& s, const std::string& name, const std::string& art, Vec3 pos, int order = 0) {
    SceneObject* o = s.scene->CreateObject(name);
    o->localPosition = pos;
    auto* sp = o->AddComponent<Sprite>();
    sp->sprite = art;
    sp->sortingOrder = order;
    sp->size = {2, 2};
    return sp;
  }
  std::string root;
};

// The columns at x = -5, -1, 3 and 5.5 do not overlap, so each sample sees only the sprites meant
// for it.
TEST_F(SceneDrawerTest, ColourOrderDepthAlphaAndMirroring) {
  SdlScreen s(root);
  Add(s, "Plain", "red", {-5, 2, 0});
  // The tint multiplies the art, so white times blue gives pure blue.
  Add(s, "Tinted", "white", {-5, -2, 0})->color = {0, 0, 1, 1};
  // Order beats creation and depth: the higher order is on top.
  Add(s, "High", "red", {-1, 2, 5}, 1);
  // Created later and nearer to the camera than High, so it would win by either of those rules.
  // Only the sorting order puts it below.
  Add(s, "Low", "green", {-1, 2, -5}, 0);
  // Same order: the nearer (smaller z) is drawn last, on top.
  Add(s, "Near", "green", {-1, -2, -1});
  // Created after Near, so drawing in creation order would leave red on top and fail the check.
  Add(s, "Far", "red", {-1, -2, 1});
  // Half of 255 over black gives about 128 in every channel.
  Add(s, "Half", "white", {3, 2, 0})->color = {1, 1, 1, 0.5};
  Add(s, "Mirrored", "redgreen", {3, -2, 0})->object().localScale = {-1, 1, 1};
  Add(s, "Turned", "redgreen", {5.5, 2, 0})->object().localRotation = {0, 0, 90};
  s.Start();
  s.engine->Frame(1.0 / 60);

  EXPECT_TRUE(IsColor(s.WorldPixel(-5, 2), 255, 0, 0));
  EXPECT_TRUE(IsColor(s.WorldPixel(-5, -2), 0, 0, 255));
  EXPECT_TRUE(IsColor(s.WorldPixel(-1, 2), 255, 0, 0)) << "sorting order";
  EXPECT_TRUE(IsColor(s.WorldPixel(-1, -2), 0, 255, 0)) << "z within an order";
  EXPECT_TRUE(IsColor(s.WorldPixel(3, 2), 128, 128, 128)) << "alpha over black";
  // Mirrored: the green right half now shows on the left.
  EXPECT_TRUE(IsColor(s.WorldPixel(2.5, -2), 0, 255, 0));
  EXPECT_TRUE(IsColor(s.WorldPixel(3.5, -2), 255, 0, 0));
  // A quarter turn counter-clockwise puts the red left half at the bottom.
  EXPECT_TRUE(IsColor(s.WorldPixel(5.5, 1.5), 255, 0, 0));
  EXPECT_TRUE(IsColor(s.WorldPixel(5.5, 2.5), 0, 255, 0));
  // Lies between the column that ends at x = 0 and the one that starts at x = 2.
  EXPECT_TRUE(IsColor(s.WorldPixel(0.9, 0), 0, 0, 0)) << "background";
}

TEST_F(SceneDrawerTest, PivotOwnSizeAndCameraBackground) {
  SdlScreen s(root);
  s.scene->Find("Main Camera")->GetComponent<Camera>()->background = {0, 0, 1, 1};
  // Moves the view as well, so the sprite's corner at x = 10 falls in the middle of the screen.
  s.scene->Find("Main Camera")->localPosition = {10, 0, -10};
  // Zero size: the art's own 100 px = 1 unit; pivot at the bottom-left corner.
  Sprite* sp = Add(s, "Corner", "red", {10, 0, 0});
  // With a size of one unit and the pivot in its corner, the art covers x from 10 to 11 and y from
  // 0 to 1. The samples below take its middle and then points half a unit off its left, bottom and
  // right edges.
  sp->size = {0, 0};
  sp->pivot = {0, 0};
  s.Start();
  s.engine->Frame(1.0 / 60);
  EXPECT_TRUE(IsColor(s.WorldPixel(10.5, 0.5), 255, 0, 0));
  EXPECT_TRUE(IsColor(s.WorldPixel(9.5, 0.5), 0, 0, 255));
  EXPECT_TRUE(IsColor(s.WorldPixel(10.5, -0.5), 0, 0, 255));
  EXPECT_TRUE(IsColor(s.WorldPixel(11.5, 0.5), 0, 0, 255));
}

TEST_F(SceneDrawerTest, OnlyLivePartsAreDrawn) {
  SdlScreen s(root);
  // Two different reasons not to draw: here the component is switched off, while the child further
  // down is on but has an inactive parent.
  Add(s, "Off", "red", {-3, 0, 0})->SetEnabled(false);
  SceneObject* parent = s.scene->CreateObject("Parent");
  Sprite* child = Add(s, "Child", "red", {3, 0, 0});
  child->object().SetParent(parent);
  parent->SetActive(false);
  s.Start();
  s.engine->Frame(1.0 / 60);
  EXPECT_TRUE(IsColor(s.WorldPixel(-3, 0), 0, 0, 0));
  EXPECT_TRUE(IsColor(s.WorldPixel(3, 0), 0, 0, 0));
  // Nothing on the child itself is touched, so the next frame has to pick up the change from its
  // parent.
  parent->SetActive(true);
  s.engine->Frame(1.0 / 60);
  EXPECT_TRUE(IsColor(s.WorldPixel(3, 0), 255, 0, 0)) << "drawn at its world position once active";
}

TEST_F(SceneDrawerTest, CyrillicLabelDrawsInkInItsColour) {
  SdlScreen s(root);
  SceneObject* o = s.scene->CreateObject("Title");
  auto* label = o->AddComponent<TextLabel>();
  label->text = "Жжж";
  label->size = 2;
  label->color = {1, 1, 0, 1};
  label->bold = true;
  s.Start();
  s.engine->Frame(1.0 / 60);
  std::string png = root + "/label.png";
  std::string error;
  ASSERT_TRUE(s.backend->Screenshot(png, error)) << error;
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr);
  // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the indexing
  // p[0] to p[2] below depends on.
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // The bounds start inside out, so the first ink pixel sets both. With no ink at all they mean
  // nothing, but then the ink count fails as well.
  int ink = 0, wrongColour = 0, minX = img->w, maxX = 0;
  for (int y = 0; y < img->h; ++y)
    for (int x = 0; x < img->w; ++x) {
      auto* p = static_cast<Uint8*>(img->pixels) + y * img->pitch + x * 4;
      // Counts only nearly full ink, so the soft edges of the letters do not shift the measured
      // bounds.
      if (p[0] > 200 && p[1] > 200) {
        ink++;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
      // Tested on every pixel and not just on the ink, so a tinted edge or a stray mark counts
      // too.
      if (p[2] > 40) wrongColour++;
    }
  SDL_FreeSurface(img);
  EXPECT_GT(ink, 300);
  EXPECT_EQ(wrongColour, 0) << "yellow ink on black has no blue";
  // Centred on x = 0 (pixel 200).
  EXPECT_NEAR((minX + maxX) / 2.0, 200, 8);
  // The font really has the letter: a missing glyph would be drawn as a box.
  EXPECT_FALSE(Log::Contains("cannot draw"));
}

TEST_F(SceneDrawerTest, MissingArtIsAMagentaBoxLoggedOnce) {
  SdlScreen s(root);
  // Cleared once the screen exists, so only what is logged from here on is counted.
  Log::Clear();
  Add(s, "Ghost", "no_such_picture", {0, 0, 0});
  s.Start();
  s.engine->Frame(1.0 / 60);
  s.engine->Frame(1.0 / 60);
  // The sprite spans -1 to 1, so this is close to its top left corner and shows that the box fills
  // the sprite's size.
  Rgb corner = s.WorldPixel(-0.8, 0.8);
  EXPECT_TRUE(IsColor(corner, 255, 0, 255));
  int mentions = 0;
  for (auto& line : Log::Lines()) mentions += line.find("no_such_picture") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(SceneDrawerTest, ParticlesAreDrawn) {
  SdlScreen s(root);
  SceneObject* o = s.scene->CreateObject("Dust");
  auto* ps = o->AddComponent<ParticleSystem>();
  // Without a starting speed the particles stay about where they appear, and a lifetime of 5
  // outlasts the ten frames, so the centre keeps its dust.
  ps->startSpeed = 0;
  ps->startSize = 1;
  ps->rate = 60;
  ps->lifetime = 5;
  ps->startColor = {1, 0, 0, 1};
  ps->playOnEnable = true;
  s.Start();
  for (int i = 0; i < 10; ++i) s.engine->Frame(1.0 / 60);
  ASSERT_FALSE(ps->particles().empty());
  Rgb c = s.WorldPixel(0, 0);
  // Loose bounds: the test asks for clearly red dust and does not fix how strongly it covers the
  // background.
  EXPECT_GT(c.r, 100);
  EXPECT_LT(c.g, 20);
}

// Art rasterised once is read back from the disk cache by the next run, and
// a window that does not wait still gets every picture within a few frames.
TEST_F(SceneDrawerTest, ArtComesFromTheDiskCacheAndLoadsProgressively) {
  {
    // Ends with its block, so the second screen is a new run that shares nothing with this one but
    // the folder on disk.
    SdlScreen s(root);
    Add(s, "A", "red", {0, 0, 0});
    s.Start();
    s.engine->Frame(1.0 / 60);
    EXPECT_EQ(s.backend->art().stats().rasterised, 1);
  }
  int cached = 0;
  for (auto& e : std::filesystem::directory_iterator(root + "/cache"))
    cached += e.path().extension() == ".zra";
  EXPECT_EQ(cached, 1);

  SdlOptions opt;
  // Frames no longer wait for art, so a picture may be absent from the first ones.
  opt.waitForArt = 0;
  SdlScreen s(root, 400, 300, opt);
  Add(s, "A", "red", {0, 0, 0});
  Add(s, "B", "green", {3, 0, 0});
  s.Start();
  // Nothing has been asked for before the first frame, so Pending would be 0 at once. The test for
  // i == 0 makes sure one frame runs and queues the art. The 500 rounds keep a stuck load from
  // hanging the test.
  for (int i = 0; i < 500 && (i == 0 || s.backend->art().Pending() > 0); ++i) {
    s.engine->Frame(1.0 / 60);
    SDL_Delay(2);
  }
  // The last picture may have arrived after the loop's final frame was drawn, so one more frame
  // puts it on the screen.
  s.engine->Frame(1.0 / 60);
  EXPECT_EQ(s.backend->art().Pending(), 0u);
  // Red was cached by the first run and green is new, hence one of each.
  EXPECT_EQ(s.backend->art().stats().fromDisk, 1);
  EXPECT_EQ(s.backend->art().stats().rasterised, 1) << "only the new picture";
  EXPECT_TRUE(IsColor(s.WorldPixel(0, 0), 255, 0, 0));
  EXPECT_TRUE(IsColor(s.WorldPixel(3, 0), 0, 255, 0));
}

// The answer comes from the SVG text alone. An offset, round corners, a gradient, a stroke or a
// second shape each rule it out. The path in the last case covers the whole canvas and is still
// not flat, so the form of the element counts and not the pixels it would give.
TEST(ArtCacheFlatTest, OnlyAPlainFullCanvasRectangleCountsAsFlat) {
  const std::string head =
      R"s(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)s";
  struct Case {
    const char* body;
    bool flat;
  } cases[] = {
      {R"s(<rect width="100" height="50" fill="#fff"/>)s", true},
      {R"s(<rect width="100%" height="100%" fill="#123456"/>)s", true},
      {R"s(<rect width="90" height="50" fill="#fff"/>)s", false},
      {R"s(<rect x="5" width="100" height="50" fill="#fff"/>)s", false},
      {R"s(<rect width="100" height="50" rx="8" fill="#fff"/>)s", false},
      {R"s(<rect width="100" height="50" fill="url(#g)"/>)s", false},
      {R"s(<rect width="100" height="50" fill="#fff" stroke="#000"/>)s", false},
      {R"s(<rect width="100" height="50" fill="#fff"/><circle r="3"/>)s", false},
      {R"s(<path d="M0 0H100V50H0Z"/>)s", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ArtCache::IsFlatSvg(head + c.body + "</svg>"), c.flat) << c.body;
}

TEST_F(SceneDrawerTest, AFlatPictureStretchedOverTheScreenIsAFilledBox) {
  // A canvas whose height at the tiny size is not a whole number of pixels must not fade at its edge.
  for (const char* canvas : {R"(width="100" height="100")", R"(width="1800" height="1000")"}) {
    SCOPED_TRACE(canvas);
    const std::string size = canvas;
    testing::WriteFile(root + "/art/veil.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size +
                                                   "><rect " + size + R"( fill="#0000ff"/></svg>)");
    SdlScreen s(root);
    SceneObject* o = s.scene->CreateObject("Veil");
    auto* sp = o->AddComponent<Sprite>();
    sp->sprite = "veil";
    // At 30 px a unit this is 1200 by 312 pixels, so it reaches just 6 pixels past the top and
    // bottom of the window. An edge that fades would show inside the picture.
    sp->size = {40, 10.4};  // its edges just past the screen's
    s.Start();
    s.engine->Frame(1.0 / 60);
    ASSERT_EQ(s.backend->lastDrawList().items.size(), 1u);
    const DrawItem& fill = s.backend->lastDrawList().items[0];
    EXPECT_EQ(fill.texture, 0u) << "nothing to rasterise or stretch";
    EXPECT_TRUE(fill.opaque);
    EXPECT_EQ(s.backend->art().stats().rasterised, 0) << "told by a tiny raster";
    // The outer points lie about 2 pixels inside the window's edges, where a fade would show
    // first.
    for (const Vec2& at : {Vec2{0, 0}, Vec2{5, 3}, Vec2{0, -4.95}, Vec2{6.6, -4.95}, Vec2{-6.6, 4.95}})
      EXPECT_TRUE(IsColor(s.WorldPixel(at.x, at.y), 0, 0, 255)) << at.x << " " << at.y;
  }
}

TEST_F(SceneDrawerTest, AStillPictureIsRasterisedAtItsShownSizeEvenStretched) {
  SdlScreen s(root);
  // 30 px a unit: 120 x 30 pixels of a square picture, red on the left, green on the right.
  Add(s, "Wide", "redgreen", {0, 0, 0})->size = {4, 1};
  s.Start();
  s.engine->Frame(1.0 / 60);
  ASSERT_EQ(s.backend->lastDrawList().items.size(), 1u);
  const DrawItem& d = s.backend->lastDrawList().items[0];
  int w = 0, h = 0;
  SDL_QueryTexture(SdlTexture(d.texture), nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 30);
  // Centred on (200, 150), a box of 120 by 30 starts at 200 - 60 = 140 and 150 - 15 = 135. Whole
  // numbers matter here, since a fraction would blur the copy.
  EXPECT_EQ(d.dst.x, 140);
  EXPECT_EQ(d.dst.y, 135);
  EXPECT_EQ(d.dst.w, 120);
  EXPECT_EQ(d.dst.h, 30);
  // Copied 1:1: the outermost pixels are the picture's own, the next ones out the background's.
  EXPECT_TRUE(IsColor(s.Pixel(140, 135), 255, 0, 0));
  // The last pixel inside is 140 + 120 - 1 = 259 across and 135 + 30 - 1 = 164 down. The pair at
  // 199 and 200 below checks that the seam stays sharp, which a stretched smaller raster would
  // smear.
  EXPECT_TRUE(IsColor(s.Pixel(259, 164), 0, 255, 0));
  EXPECT_TRUE(IsColor(s.Pixel(199, 150), 255, 0, 0));
  EXPECT_TRUE(IsColor(s.Pixel(200, 150), 0, 255, 0));
  EXPECT_TRUE(IsColor(s.Pixel(139, 150), 0, 0, 0));
  EXPECT_TRUE(IsColor(s.Pixel(260, 150), 0, 0, 0));
  EXPECT_TRUE(IsColor(s.Pixel(200, 134), 0, 0, 0));
  EXPECT_TRUE(IsColor(s.Pixel(200, 165), 0, 0, 0));
}

TEST(ArtCacheBucketTest, SizesFallIntoFewBucketsThatCoverThem) {
  // A bucket may fall short by at most half a pixel and exceed the size by about a fifth: for 100
  // px it must lie between 99.5 and 121.
  for (double px : {4.0, 10.0, 99.0, 100.0, 101.0, 333.3, 1000.0, 4096.0}) {
    int b = ArtCache::BucketWidth(px);
    EXPECT_GE(b, px - 0.5) << px;
    EXPECT_LE(b, px * 1.2 + 1) << px;
  }
  // Two nearly equal sizes must share a bucket, so a slight change of size does not call for
  // another raster.
  EXPECT_EQ(ArtCache::BucketWidth(100), ArtCache::BucketWidth(99.5));
  // 4096 is the cap, so beyond it the bucket no longer covers the size asked for.
  EXPECT_EQ(ArtCache::BucketWidth(100000), 4096);
}

}  // namespace
}  // namespace zh
