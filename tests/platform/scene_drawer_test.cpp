// The draw list a scene makes, against an art source that records what it is
// asked for: sizes, whole pixels, what is hidden and in which order art is asked for.
#include "platform/scene_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/art_sizes.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/text_label.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

// Turns a file such as "art/wall.svg" into "wall", the name that kind, loading and the tests use.
std::string Stem(const std::string& file) { return fs::path(file).stem().string(); }

// Pictures come back at the size asked for (a perfect cache), as the test
// says each one is, unless it is still loading.
class RecordingArt : public ArtSource {
 public:
  // One request as the drawer made it, kept under the picture's name so that tests can check size,
  // priority and the shown flag.
  struct Asked {
    std::string name;
    ArtRequest request;
  };
  // An id is an index into files_. The same file registered twice gets two ids, and both lead back
  // to the same name.
  int FileId(const std::string& file) override {
    files_.push_back(Stem(file));
    return static_cast<int>(files_.size()) - 1;
  }
  // The request is noted before the loading check, so art that isn't ready still shows up in
  // asked. With failed left false, a null return means "not yet" rather than "cannot be had".
  const Picture* Get(int fileId, const ArtRequest& r, bool& failed) override {
    failed = false;
    const std::string& name = files_[static_cast<size_t>(fileId)];
    asked.push_back({name, r});
    if (loading.count(name)) return nullptr;
    // A name the test never described gets a default Picture from kind, and the copy keeps later
    // changes to kind out of pictures already handed out.
    Picture& p = made_.emplace_back(kind[name]);
    // Handles start at 1 because texture 0 stands for a filled box with no picture.
    p.texture = static_cast<TextureHandle>(fileId + 1);
    // An exact request gets its own size in whole pixels. Any other gets the shared bucket width,
    // and its height follows from the asked proportions, rounded up.
    p.w = r.exact ? WholePixels(r.w) : ArtBucketWidth(r.w);
    p.h = r.exact ? WholePixels(r.h) : static_cast<int>(std::ceil(p.w * r.h / r.w));
    return &p;
  }
  TextureHandle MakeTexture(const uint8_t*, int, int) override { return 999; }
  // The picture a texture this source handed out shows.
  std::string NameOf(TextureHandle t) const {
    // A filled box or a handle from elsewhere gives an empty name, which matches no sprite.
    return t > 0 && t <= files_.size() ? files_[static_cast<size_t>(t - 1)] : std::string();
  }
  void FreeTexture(TextureHandle) override {}

  std::map<std::string, Picture> kind;  // opaque, solid and colour of each picture
  std::set<std::string> loading;
  std::vector<Asked> asked;

 private:
  std::vector<std::string> files_;
  // A deque, because adding at its end leaves the pointers returned by Get valid.
  std::deque<Picture> made_;
};

// Text as wide as half its line a letter.
class BlockText : public TextSource {
 public:
  // Four letters on a 34 px line come out 68 px wide and 34 px high, so tests can work out a
  // label's size without a font.
  const Picture* Get(const std::string& text, int linePx, bool, int, int) override {
    Picture& p = made_.emplace_back();
    p.texture = 500;
    p.w = static_cast<int>(text.size()) * linePx / 2;
    p.h = linePx;
    return &p;
  }

 private:
  std::deque<Picture> made_;
};

// Holds one scene seen by a camera at the origin. At the default 800 by 600 the view is 10 units
// high, so a unit is 60 px and the screen is about 13.3 units wide.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : root_(MakeRoot()), engine_(Config(root_)), scene_(engine_, "T") {
    SceneObject* cam = scene_.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    camera_ = cam->AddComponent<Camera>();
  }
  ~DrawListTest() override { fs::remove_all(root_); }

  // The process id keeps test runs that overlap apart, and the counter does the same for fixtures
  // within one process.
  static std::string MakeRoot() {
    static int made = 0;
    auto dir = fs::temp_directory_path() /
               ("zh_drawlist_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
    fs::create_directories(dir / "art");
    // RecordingArt never opens these files. Whether a picture counts as opaque or of one colour
    // comes from its kind map, not from the circle drawn here.
    for (const char* name : {"wall", "cover", "panel", "man", "cup", "hat"})
      std::ofstream(dir / "art" / (std::string(name) + ".svg"))
          << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><circle cx="50" cy="50" r="50"/></svg>)";
    return dir.string();
  }
  static EngineConfig Config(const std::string& root) {
    EngineConfig c;
    c.assetRoots = {root};
    return c;
  }

  Sprite* Add(const std::string& art, Vec3 pos, Vec2 size, int order = 0) {
    return AddTo(scene_, art, pos, size, order);
  }
  // The running count keeps object names apart, as in "wall0" and "man1", even when the same art
  // is added twice.
  Sprite* AddTo(Scene& scene, const std::string& art, Vec3 pos, Vec2 size, int order) {
    SceneObject* o = scene.CreateObject(art + std::to_string(count_++));
    o->localPosition = pos;
    auto* s = o->AddComponent<Sprite>();
    s->sprite = art;
    s->size = size;
    s->sortingOrder = order;
    return s;
  }
  void Opaque(const std::string& name) { art_.kind[name].opaque = true; }

  // Tests call this once for each frame they want to show, and the same drawer_ sees them all, so
  // it can tell a still picture from one that changes. Each call refills list_, so pointers from
  // ItemOf must be fetched again afterwards.
  const DrawList& Build(int w = 800, int h = 600) {
    scene_.Start();
    drawer_.Build(scene_, w, h, list_);
    return list_;
  }
  // Gives the topmost-level answer tests need: null when nothing in the latest list shows that
  // picture. Filled boxes have no texture and can't be found this way.
  const DrawItem* ItemOf(const std::string& name) {
    for (auto& d : list_.items)
      if (art_.NameOf(d.texture) == name) return &d;
    return nullptr;
  }

  // The order of these members matters: engine_ is configured from root_, scene_ is built on
  // engine_, and drawer_ is given art_ and text_, so each must be declared after what it uses.
  std::string root_;
  Engine engine_;
  Scene scene_;
  Camera* camera_ = nullptr;
  RecordingArt art_;
  BlockText text_;
  SceneDrawer drawer_{art_, text_};
  DrawList list_;
  int count_ = 0;
};

bool Whole(float v) { return v == std::round(v); }

TEST_F(DrawListTest, StillPicturesAreAskedForAtTheirShownSizeAndPlacedOnWholePixels) {
  // 600 px high: 60 px a unit.
  struct Case {
    const char* art;
    Vec3 pos;
    Vec2 size, scale, pivot;
  } cases[] = {
      {"wall", {0.013, 0.29, 0}, {13.37, 10}, {1, 1}, {0.5, 0.5}},
      {"man", {-2.71, -1.05, 0}, {2.2, 3.1}, {1, 1}, {0.5, 0}},
      {"cup", {3.33, 1.11, 0}, {0.7, 0.7}, {-1.3, 0.9}, {0.5, 0.5}},
  };
  // The three cases differ in what can upset rounding: the wall is wider than the screen, the man
  // stands on a pivot at its edge, and the cup is mirrored by a negative scale.
  for (const Case& c : cases) {
    Sprite* s = Add(c.art, c.pos, c.size);
    s->pivot = c.pivot;
    s->object().localScale = {c.scale.x, c.scale.y, 1};
  }
  camera_->object().localPosition = {0.377, 0.041, -10};
  Build();
  ASSERT_EQ(list_.items.size(), 3u);
  std::map<std::string, float> leftOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    const DrawItem* d = ItemOf(c.art);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Whole(d->dst.x) && Whole(d->dst.y)) << d->dst.x << ", " << d->dst.y;
    // A mirrored picture still has a positive size, hence the absolute value. The cup is 0.7 * 1.3
    // units wide, which is 54.6 px before it is made whole.
    EXPECT_EQ(d->dst.w, WholePixels(std::abs(c.size.x * c.scale.x) * 60));
    EXPECT_EQ(d->dst.h, WholePixels(std::abs(c.size.y * c.scale.y) * 60));
    // Where it would be at fractional pixels, give or take the rounding.
    double left = 400 + (c.pos.x - 0.377) * 60 - (c.scale.x < 0 ? 1 - c.pivot.x : c.pivot.x) * d->dst.w;
    // Mirroring moves the pivot to the other side, so its share of the width becomes 1 - pivot.x.
    // For the wall at a width of 802 px, left is 400 - 21.84 - 401 = -22.84, and the drawn edge
    // may be up to one pixel from that.
    EXPECT_NEAR(d->dst.x, left, 1.0);
    leftOf[c.art] = d->dst.x;
  }
  for (auto& a : art_.asked) EXPECT_TRUE(a.request.exact) << a.name;
  // A camera panning by bits of a pixel moves every picture alike, by whole pixels.
  for (double x : {0.39, 0.4011, 0.55, -1.234}) {
    // The first pan, from 0.377 to 0.39, is 0.78 px. If each picture were rounded by itself, some
    // would step a pixel and others would not, and the scene would seem to shiver.
    camera_->object().localPosition = {x, 0.041, -10};
    Build();
    // The wall's shift is the measure that the other pictures must match.
    float shift = ItemOf("wall")->dst.x - leftOf["wall"];
    EXPECT_TRUE(Whole(shift));
    for (const Case& c : cases)
      EXPECT_FLOAT_EQ(ItemOf(c.art)->dst.x - leftOf[c.art], shift) << c.art << " at " << x;
  }
}

TEST_F(DrawListTest, APictureAsTallAsTheScreenFillsItOnEveryScreen) {
  Add("wall", {0, 0, 0}, {24, 10});
  // Odd sizes give a unit a fractional number of pixels: at 2379 by 1071 it is 107.1 px. The
  // height must still come out as exactly 1071 with no gap at top or bottom. The wall is then
  // 2570.4 px wide, which leaves about 95 px to spare on each side for the camera's shift of 53.55
  // px.
  for (auto [w, h] : {std::pair{800, 600}, {801, 601}, {2379, 1071}, {1024, 600}, {853, 481}}) {
    for (double x : {0.0, 0.5, -0.013}) {
      camera_->object().localPosition = {x, 0, -10};
      Build(w, h);
      ASSERT_EQ(list_.items.size(), 1u);
      const FRect& r = list_.items[0].dst;
      EXPECT_EQ(r.y, 0) << w << "x" << h << " camera at " << x;
      EXPECT_EQ(r.h, h) << w << "x" << h;
      EXPECT_TRUE(r.x <= 0 && r.x + r.w >= w) << w << "x" << h;
    }
  }
}

TEST_F(DrawListTest, APictureThatScalesSharesBucketsUntilItHasBeenStillAWhile) {
  Sprite* s = Add("man", {0, 0, 0}, {2, 3});
  Build();
  ASSERT_TRUE(art_.asked.back().request.exact) << "a picture that appears is taken as still";
  std::set<int> widths;
  for (int i = 1; i <= 20; ++i) {
    // The shown width grows from 121.2 px to 144 px over the 20 frames. Exact requests would need
    // a new picture for almost every one of them.
    s->object().localScale = {1 + i * 0.01, 1 + i * 0.01, 1};
    Build();
    ASSERT_FALSE(art_.asked.back().request.exact) << "frame " << i;
    widths.insert(ArtBucketWidth(art_.asked.back().request.w));
  }
  EXPECT_LE(widths.size(), 2u) << "a few shared sizes, not one a frame";
  // The last scaled frame doesn't count as still. The first kStillFrames - 1 unchanged builds go
  // on using buckets, and the build after this loop is the one that goes back to the exact size.
  for (int i = 1; i < SceneDrawer::kStillFrames; ++i) {
    Build();
    EXPECT_FALSE(art_.asked.back().request.exact) << "still for " << i << " frames";
  }
  Build();
  EXPECT_TRUE(art_.asked.back().request.exact);
  const DrawItem* d = ItemOf("man");
  ASSERT_NE(d, nullptr);
  // The final scale is 1.2, so 2 units become 2 * 1.2 * 60 = 144 px.
  EXPECT_EQ(d->dst.w, WholePixels(2 * 1.2 * 60));
  EXPECT_TRUE(Whole(d->dst.x) && Whole(d->dst.y));
}

TEST_F(DrawListTest, DrawsWhollyBeneathAnOpaquePictureAreLeftOut) {
  struct Case {
    const char* what;
    double coverAlpha, coverTurn;
    bool coverOpaque, cull;
    // What is drawn, and whether the cover is copied without blending.
    bool wall, cup, hat, panel, man, coverUnblended;
  } cases[] = {
      {"opaque cover", 1, 0, true, true, false, false, false, false, false, true},
      {"cover see-through", 0.99, 0, true, true, true, false, true, true, true, false},
      {"cover turned", 1, 5, true, true, true, false, true, true, true, false},
      {"cover with holes", 1, 0, false, true, true, false, true, true, true, false},
      {"drawn as before", 1, 0, true, false, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An opaque panel over the middle of the screen, the man in front of it,
    // the cup beneath it, the hat beneath it half past its edge; the cover over all.
    Scene scene(engine_, "Case");
    scene.CreateObject("Main Camera")->AddComponent<Camera>();
    auto add = [&](const std::string& a, Vec3 pos, Vec2 size, int order) {
      return AddTo(scene, a, pos, size, order);
    };
    // At 60 px a unit the wall and the cover are 840 by 600 px and fill the screen. The panel
    // spans x from -4 to 4, so the cup lies inside it, while the hat reaches from 3.4 to 4.4 and
    // sticks out. The cup is therefore hidden by the panel even when the cover hides nothing.
    add("wall", {0, 0, 0}, {14, 10}, 0);
    add("cup", {0, 0, 0}, {1, 1}, 1);
    add("hat", {3.9, 0, 0}, {1, 1}, 1);
    add("panel", {0, 0, 0}, {8, 6}, 2);
    add("man", {0, 0, 0}, {1, 2}, 3);
    Sprite* cover = add("cover", {0, 0, 0}, {14, 10}, 4);
    cover->color.a = c.coverAlpha;
    cover->object().localRotation = {0, 0, c.coverTurn};
    scene.Start();
    // The kinds of the previous case must go, or its opaque cover would carry over into this one.
    art_.kind.clear();
    art_.kind["panel"].opaque = true;
    art_.kind["cover"].opaque = c.coverOpaque;
    DrawOptions options;
    options.cull = c.cull;
    // A new drawer for each case takes the options of that case and remembers nothing of earlier
    // scenes.
    SceneDrawer drawer(art_, text_, options);
    art_.asked.clear();
    drawer.Build(scene, 800, 600, list_);
    ASSERT_NE(ItemOf("cover"), nullptr);
    // With culling off the cover is blended like the rest, although its picture is opaque and its
    // tint is full.
    EXPECT_EQ(ItemOf("cover")->opaque, c.coverUnblended);
    EXPECT_EQ(ItemOf("wall") != nullptr, c.wall);
    EXPECT_EQ(ItemOf("cup") != nullptr, c.cup);
    EXPECT_EQ(ItemOf("hat") != nullptr, c.hat);
    EXPECT_EQ(ItemOf("panel") != nullptr, c.panel);
    EXPECT_EQ(ItemOf("man") != nullptr, c.man);
    // All six sprites are on the screen, so those not in the list were hidden by something above.
    // With the opaque cover that is 5, and with the see-through one it is 1, the cup.
    EXPECT_EQ(drawer.hidden(), static_cast<int>(6 - list_.items.size()));
    // What is not seen is still asked for (it shows once the cover goes), only not as shown.
    for (auto& a : art_.asked) EXPECT_EQ(a.request.shown, ItemOf(a.name) != nullptr) << a.name;
  }
}

TEST_F(DrawListTest, ArtLoadingBeneathACoverDoesNotHoldTheFrameBack) {
  Add("wall", {0, 0, 0}, {14, 10});
  Add("man", {0, 0, 0}, {1, 2}, 1);
  Add("cover", {0, 0, 0}, {14, 10}, 2);
  Add("hat", {0, 0, 0}, {1, 1}, 3);
  Opaque("cover");
  art_.loading = {"wall", "man"};
  Build();
  // Two pictures are still loading, but both lie under the cover, so the frame is complete without
  // them.
  EXPECT_EQ(drawer_.notReady(), 0);
  EXPECT_EQ(list_.items.size(), 2u);
  art_.loading = {"wall", "man", "hat"};
  Build();
  EXPECT_EQ(drawer_.notReady(), 1) << "the hat on top is missed";
  // A cover that hasn't arrived can't be known to be opaque, so the wall and the man count again:
  // three with the cover itself. The hat has loaded by now.
  art_.loading = {"wall", "man", "cover"};
  Build();
  EXPECT_EQ(drawer_.notReady(), 3) << "with the cover still loading, nothing is known to be hidden";
}

TEST_F(DrawListTest, WhatCoversTheScreenIsAskedForFirstAndWhatIsHiddenLast) {
  Add("wall", {0, 0, 0}, {20, 10});
  Add("man", {-2, 0, 0}, {1, 2}, 1);
  Add("cup", {2, 0, 0}, {1, 1}, 2);
  Add("cover", {0, 0, 0}, {14, 10}, 3);
  Add("hat", {0, 3, 0}, {1, 1}, 4);
  Add("panel", {30, 0, 0}, {1, 1}, 5);  // off the screen
  Build();
  std::vector<RecordingArt::Asked> asked = art_.asked;
  // A lower priority number is asked for sooner. The sort is stable, so equal priorities keep the
  // order in which the drawer asked.
  std::stable_sort(asked.begin(), asked.end(),
                   [](const auto& a, const auto& b) { return a.request.priority < b.request.priority; });
  std::vector<std::string> order;
  for (auto& a : asked) order.push_back(a.name);
  // The cover and the wall both fill the screen and go first, the upper one leading. The rest of
  // what is on screen follows from the top down, and the panel, far off to the right, is last.
  EXPECT_EQ(order, (std::vector<std::string>{"cover", "wall", "hat", "cup", "man", "panel"}));
  // Once the cover is known to be opaque, what is beneath it goes last, with
  // what is off the screen, from the top down.
  Opaque("cover");
  // Requests pile up from one build to the next, so the first round must be cleared before the
  // second is read.
  art_.asked.clear();
  Build();
  asked = art_.asked;
  std::stable_sort(asked.begin(), asked.end(),
                   [](const auto& a, const auto& b) { return a.request.priority < b.request.priority; });
  order.clear();
  for (auto& a : asked) order.push_back(a.name);
  // The panel, cup, man and wall have orders 5, 2, 1 and 0, so among the pictures nobody sees the
  // panel now leads.
  EXPECT_EQ(order, (std::vector<std::string>{"cover", "hat", "panel", "cup", "man", "wall"}));
}

TEST_F(DrawListTest, AOneColourPictureIsAFilledBox) {
  Sprite* s = Add("cover", {0, 0, 0}, {2, 2});
  art_.kind["cover"].solid = true;
  art_.kind["cover"].color = {200, 100, 50, 255};
  struct Case {
    Color tint;
    Rgba8 expected;
    bool opaque;
  } cases[] = {
      {{1, 1, 1, 1}, {200, 100, 50, 255}, true},
      {{0.5, 1, 1, 0.5}, {100, 100, 50, 128}, false},
  };
  for (const Case& c : cases) {
    s->color = c.tint;
    Build();
    ASSERT_EQ(list_.items.size(), 1u);
    const DrawItem& d = list_.items[0];
    // Texture 0 marks the filled box, which is why the item is taken by position and not through
    // ItemOf.
    EXPECT_EQ(d.texture, 0u);
    // The tint multiplies the picture's colour: half of 200 is 100, and half of 255 is 127.5,
    // rounded to 128. Once alpha is below full, the box must be blended and is no longer opaque.
    EXPECT_EQ(d.color.r, c.expected.r);
    EXPECT_EQ(d.color.g, c.expected.g);
    EXPECT_EQ(d.color.b, c.expected.b);
    EXPECT_EQ(d.color.a, c.expected.a);
    EXPECT_EQ(d.opaque, c.opaque);
  }
}

TEST_F(DrawListTest, StillTextIsCopiedAtItsOwnSize) {
  SceneObject* o = scene_.CreateObject("Title");
  o->localPosition = {0.0123, 1.777, 0};
  auto* t = o->AddComponent<TextLabel>();
  t->text = "abcd";
  t->size = 0.57;  // 34.2 px a line
  Build();
  ASSERT_EQ(list_.items.size(), 1u);
  const DrawItem& d = list_.items[0];
  // The line of 34.2 px becomes 34, and the item takes the size of the rendered text, 68 by 34, so
  // that the letters are copied without scaling.
  EXPECT_EQ(d.dst.h, 34);
  EXPECT_EQ(d.dst.w, 4 * 34 / 2);
  EXPECT_TRUE(Whole(d.dst.x) && Whole(d.dst.y));
}

}  // namespace
}  // namespace zh
