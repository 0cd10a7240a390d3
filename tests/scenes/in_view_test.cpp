// Every screen of every shipped scene, on every screen class: what is marked as part of the interface
// (InterfaceElement) shows whole inside the camera's view, and what a finger presses there is at least
// 48 dp wide. The screens come from tests/scenes/screens.txt, the list the gallery draws; a shipped
// scene that lists none is looked at 8 seconds after loading. Labels are measured with the screen
// back end's fonts, so the test runs where that back end is built; the layout is the same everywhere.
#ifdef ZH_HAVE_SDL
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/script_driver.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sdl/text_cache.h"
#include "platform/sprite.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "presentation/interface_element.h"
#include "presentation/resolution_adapter.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

struct Screen {
  std::string scene, name;
  int costume = 0;
  std::vector<std::string> commands;
};

std::string Root() { return fs::path(ZH_ASSETS_DIR).parent_path().string(); }

std::vector<Screen> AllScreens() {
  std::vector<Screen> out;
  std::ifstream in(Root() + "/tests/scenes/screens.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "==") {
      Screen s;
      words >> s.scene >> s.name;
      std::string opt;
      while (words >> opt)
        if (opt == "--costume") words >> s.costume;
      out.push_back(s);
    } else if (!out.empty()) {
      out.back().commands.push_back(line);
    }
  }
  std::set<std::string> withStart;
  for (const Screen& s : out)
    if (s.name == "start") withStart.insert(s.scene);
  for (const auto& f : fs::directory_iterator(std::string(ZH_ASSETS_DIR) + "/scenes"))
    if (f.path().extension() == ".json" && !withStart.count(f.path().stem().string()))
      out.push_back({f.path().stem().string(), "start", 0, {"run 8"}});
  return out;
}

// Each class at the narrow end of its range (where a side falls off first) and at a common size.
struct Size {
  int w, h;
};
const Size kSizes[] = {
    {1024, 768},  {1344, 1000}, {1280, 880},  {1465, 1000}, {1440, 960}, {1511, 1000},
    {1280, 800},  {1611, 1000}, {1280, 768},  {1677, 1000}, {1024, 600}, {1721, 1000},
    {1920, 1080}, {2000, 1000}, {2160, 1080}, {2400, 1080},
};

// 48 dp on a phone 360 dp tall, whose screen is 10 world units high.
constexpr double kFingertip = 48.0 / 360.0 * 10.0;
constexpr double kSlack = 0.02;

// Labels are measured with the font they are drawn in.
class TextMeasure {
 public:
  TextMeasure() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_) {
      cache_ = std::make_unique<TextCache>(renderer_);
      cache_->FindFonts(Resources(DefaultAssetRoots()));
    }
  }
  ~TextMeasure() {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return cache_ && cache_->HasFont(); }
  // Width and height in world units.
  Vec2 Size(const TextLabel& t) {
    constexpr double kPx = 100;  // pixels a world unit
    const int align = t.align == TextAlign::LEFT ? 0 : t.align == TextAlign::RIGHT ? 2 : 1;
    const Picture* p = cache_->Get(t.text, static_cast<int>(std::lround(t.size * kPx)), t.bold,
                                   static_cast<int>(t.maxWidth * kPx), align);
    return p ? Vec2{p->w / kPx, p->h / kPx} : Vec2{};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> cache_;
};

struct Part {
  std::string what;
  Bounds box;
};

// A box of size w x h with its pivot at (x, y), turned about the pivot.
Bounds Box(const Vec3& at, double w, double h, Vec2 pivot, double degrees) {
  const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
  Bounds b{{1e9, 1e9, 0}, {-1e9, -1e9, 0}};
  for (double u : {-pivot.x * w, (1 - pivot.x) * w})
    for (double v : {-pivot.y * h, (1 - pivot.y) * h}) {
      const double x = at.x + u * c - v * s, y = at.y + u * s + v * c;
      b.min.x = std::min(b.min.x, x), b.max.x = std::max(b.max.x, x);
      b.min.y = std::min(b.min.y, y), b.max.y = std::max(b.max.y, y);
    }
  return b;
}

// What the marked object and its shown children draw, and the touch areas they offer.
void Collect(const SceneObject& o, Resources& res, TextMeasure& text, std::vector<Part>& drawn,
             std::vector<Part>& touch) {
  if (!o.activeInHierarchy()) return;
  if (auto* mark = o.GetComponent<InterfaceElement>(); mark && mark->backdrop) return;
  const Vec3 scale = o.LossyScale();
  if (scale.x != 0 && scale.y != 0) {
    if (auto* s = o.GetComponent<Sprite>(); s && s->enabled() && !s->sprite.empty() && s->color.a > 0) {
      Vec2 size = (s->size.x == 0 || s->size.y == 0) ? res.ArtSize(s->sprite) : s->size;
      drawn.push_back(
          {o.Path() + " (picture)", Box(o.Position(), std::abs(size.x * scale.x), std::abs(size.y * scale.y),
                                        s->pivot, o.WorldRotationZ())});
    }
    if (auto* t = o.GetComponent<TextLabel>(); t && t->enabled() && !t->text.empty() && t->color.a > 0) {
      const Vec2 size = text.Size(*t);
      const double w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
      const double px = t->align == TextAlign::LEFT ? 0 : t->align == TextAlign::RIGHT ? 1 : 0.5;
      drawn.push_back({o.Path() + " (\"" + t->text + "\")", Box(o.Position(), w, h, {px, 0.5}, 0)});
    }
    if (auto* box = o.GetComponent<BoxCollider>(); box && box->enabled())
      touch.push_back({o.Path() + " (touch area)", box->WorldBounds()});
  }
  for (const auto& c : o.children()) Collect(*c, res, text, drawn, touch);
}

std::string Describe(const Bounds& b) {
  std::ostringstream s;
  s << "x " << b.min.x << ".." << b.max.x << ", y " << b.min.y << ".." << b.max.y;
  return s.str();
}

class InViewTest : public ::testing::TestWithParam<Screen> {
 protected:
  static void SetUpTestSuite() {
    RegisterGame();
    SDL_SetMainReady();
    ASSERT_TRUE(TTF_WasInit() > 0 || TTF_Init() == 0) << TTF_GetError();
  }
};

TEST_P(InViewTest, TheInterfaceShowsWholeOnEveryScreenClass) {
  const Screen& screen = GetParam();
  TextMeasure text;
  ASSERT_TRUE(text.Ready()) << "no DejaVu font to measure the labels with";
  for (const Size& size : kSizes) {
    Types().ResetStatics();
    EngineConfig config;
    config.screenWidth = size.w;
    config.screenHeight = size.h;
    Engine engine(config);
    const std::string where =
        screen.scene + " " + screen.name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h) +
        " (" +
        EnumNames<Resolution>::names[static_cast<size_t>(ResolutionAdapter::Classify(size.w, size.h))] + ")";
    SCOPED_TRACE(where);
    if (LevelOfScene(screen.scene) >= 0) PrepareDirectFight(engine, screen.costume, screen.scene);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(screen.scene, &errors)) << (errors.empty() ? "" : errors.front());
    std::ostringstream out, err;
    ScriptDriver driver(engine, out, err);
    for (size_t i = 0; i < screen.commands.size(); ++i)
      ASSERT_EQ(driver.RunLine(screen.commands[i], static_cast<int>(i + 1)), 0) << screen.commands[i] << "\n"
                                                                                << err.str();

    Scene& scene = *engine.scene();
    Camera* camera = scene.MainCamera();
    ASSERT_NE(camera, nullptr);
    const Vec3 c = camera->object().Position();
    const double halfH = camera->orthographicSize, halfW = halfH * size.w / size.h;
    const Bounds view{{c.x - halfW - kSlack, c.y - halfH - kSlack, 0},
                      {c.x + halfW + kSlack, c.y + halfH + kSlack, 0}};

    std::vector<Part> drawn, touch;
    for (InterfaceElement* mark : scene.FindComponents<InterfaceElement>()) {
      if (mark->backdrop) continue;
      // Marked inside a marked object: collected with it.
      bool inner = false;
      for (const SceneObject* p = mark->object().parent(); p; p = p->parent())
        if (p->GetComponent<InterfaceElement>()) inner = true;
      if (!inner) Collect(mark->object(), engine.resources(), text, drawn, touch);
    }
    for (const Part& p : drawn) {
      // Wholly above or below the view is parked there (a dialog before it slides in, a gauge
      // waiting for the duel); cut by an edge, or off to a side, is a fault.
      if (p.box.min.y >= view.max.y || p.box.max.y <= view.min.y) continue;
      EXPECT_TRUE(p.box.min.x >= view.min.x && p.box.max.x <= view.max.x && p.box.min.y >= view.min.y &&
                  p.box.max.y <= view.max.y)
          << p.what << " at " << Describe(p.box) << " is not inside the view " << Describe(view);
    }
    for (const Part& p : touch) {
      if (p.box.min.y >= view.max.y || p.box.max.y <= view.min.y) continue;
      const Vec3 mid = p.box.Center();
      EXPECT_TRUE(view.ContainsXY(mid.x, mid.y))
          << p.what << " at " << Describe(p.box) << " is off the screen";
      EXPECT_GE(p.box.max.x - p.box.min.x, kFingertip) << p.what << " is narrower than a fingertip";
      EXPECT_GE(p.box.max.y - p.box.min.y, kFingertip) << p.what << " is lower than a fingertip";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, InViewTest, ::testing::ValuesIn(AllScreens()),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string n = info.param.scene + "_" + info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A mark is easy to lose in a scene edit: the house keeps its gauges, buttons, weapons and dialogs marked.
TEST(InViewMarks, TheHouseMarksItsInterface) {
  RegisterGame();
  Types().ResetStatics();
  Engine engine;
  ASSERT_TRUE(engine.LoadScene("GameScene"));
  std::set<std::string> marked;
  for (InterfaceElement* m : engine.scene()->FindComponents<InterfaceElement>())
    if (!m->backdrop) marked.insert(m->object().name);
  for (const char* name :
       {"ZhovrakLife", "Alcohol", "TamsaLife", "TiredSign", "Coins", "Back", "ChangeWeapon", "Fist", "Broom",
        "Battledore", "Mop", "Glove", "AlertPause", "AlertHelp", "AlertWin", "AlertLose"})
    EXPECT_TRUE(marked.count(name)) << name;
}

}  // namespace
}  // namespace zh

#endif  // ZH_HAVE_SDL
