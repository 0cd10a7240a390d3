// The house fight's super-weapon shelf as shipped: its tab at the left edge of every screen, its powers
// in view and finger-sized once open and out of reach while it is shut, and each power firing there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/shelf_super.h"
#include "weapons/super_weapon.h"

namespace zh {
namespace {

constexpr double kMinTouch = 1.4;  // 48 dp at ten world units to a 360 dp screen height

struct House {
  House(int w, int h) : engine(Config(w, h)) {
    Types().ResetStatics();
    MenuStartSeeding(engine.store());
    engine.store().SetInt("FirstGame", 1);
    std::vector<std::string> errors;
    loaded = engine.LoadScene("GameScene", &errors);
    if (!loaded) ADD_FAILURE() << errors.front();
    main = engine.scene()->FindComponent<MainGame>();
  }
  static EngineConfig Config(int w, int h) {
    EngineConfig c;
    c.screenWidth = w, c.screenHeight = h;
    return c;
  }
  void Run(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Frame();
  }
  void TapAt(const Vec3& world) {
    Vec2 p = engine.WorldToScreen(world);
    engine.input().PointerDown(p.x, p.y);
    engine.Frame();
    engine.input().PointerUp(p.x, p.y);
    engine.Frame();
  }
  // The middle of the tab that sticks out at the shelf's right.
  Vec3 Tab() const {
    const Vec3 c = main->shelf->object().Position();
    return {c.x + 2.7, c.y, 0};
  }
  Bounds View() const {
    const Camera* cam = main->mainCamera.get();
    const double hw = cam->HalfWidth(engine.screenWidth(), engine.screenHeight()), hh = cam->orthographicSize;
    const Vec3 c = cam->object().Position();
    return {{c.x - hw, c.y - hh, -1e9}, {c.x + hw, c.y + hh, 1e9}};
  }
  static bool Inside(const Bounds& b, const Bounds& view) {
    return b.min.x >= view.min.x - 1e-9 && b.max.x <= view.max.x + 1e-9 && b.min.y >= view.min.y - 1e-9 &&
           b.max.y <= view.max.y + 1e-9;
  }
  static bool Outside(const Bounds& b, const Bounds& view) {
    return b.max.x <= view.min.x || b.min.x >= view.max.x || b.max.y <= view.min.y || b.min.y >= view.max.y;
  }

  Engine engine;
  bool loaded = false;
  MainGame* main = nullptr;
};

TEST(HouseSuper, TheTabHugsTheLeftEdgeAndTheOpenShelfShowsEveryPowerOnEveryScreen) {
  RegisterGame();
  struct Screen {
    int w, h;
  };
  for (const Screen s : {Screen{1024, 768}, Screen{1280, 720}, Screen{2160, 1080}, Screen{2400, 1080}}) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    House h(s.w, s.h);
    ASSERT_TRUE(h.loaded);
    h.Run(7.2);
    ShelfSuper& shelf = *h.main->shelf;
    ASSERT_TRUE(shelf.IsLive());
    const Bounds view = h.View();
    // Shut, only the tab shows, at the very edge; no power can be reached.
    const Vec3 tab = h.Tab();
    EXPECT_NEAR(tab.x - 0.45, view.min.x, 1e-6) << "the tab starts at the edge";
    for (SuperWeapon* w : shelf.object().GetComponentsInChildren<SuperWeapon>())
      EXPECT_TRUE(House::Outside(w->object().GetComponent<BoxCollider>()->WorldBounds(), view))
          << w->object().name;
    h.TapAt(tab);
    h.Run(0.4);
    ASSERT_TRUE(shelf.isOpen);
    const auto powers = shelf.object().GetComponentsInChildren<SuperWeapon>();
    ASSERT_EQ(powers.size(), 9u);
    for (SuperWeapon* w : powers) {
      SCOPED_TRACE(w->object().name);
      Bounds b = w->object().GetComponent<BoxCollider>()->WorldBounds();
      EXPECT_TRUE(House::Inside(b, view));
      EXPECT_GE(std::min(b.max.x - b.min.x, b.max.y - b.min.y), kMinTouch);
      EXPECT_LT(b.max.z, h.main->zhovrak->object().Position().z) << "a touch reaches it before Zhovrak";
    }
    Bounds shelfBox = shelf.object().GetComponent<BoxCollider>()->WorldBounds();
    EXPECT_NEAR(shelfBox.min.x, view.min.x, 0.1) << "open, the panel fills the left edge";
  }
}

TEST(HouseSuper, EveryPowerFiresInTheHouse) {
  RegisterGame();
  House h(1280, 720);
  ASSERT_TRUE(h.loaded);
  h.Run(7.2);
  ShelfSuper& shelf = *h.main->shelf;
  for (SuperWeapon* w : shelf.object().GetComponentsInChildren<SuperWeapon>()) {
    SCOPED_TRACE(w->object().name);
    if (h.main->life <= 0) break;
    h.TapAt(h.Tab());
    h.Run(0.4);
    h.TapAt(w->object().GetComponent<BoxCollider>()->WorldBounds().Center());
    EXPECT_FALSE(shelf.isOpen);
    EXPECT_TRUE(h.main->pixel && !h.main->pixel->activeSelf());
    h.Run(12);  // through the longest pose
  }
  EXPECT_LT(h.main->life, 100);
}

}  // namespace
}  // namespace zh
