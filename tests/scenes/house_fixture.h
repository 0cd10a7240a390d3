// The shipped house fight (or another fight scene) at a screen size, loaded past its first run's
// seeding, with a finger to touch it by world positions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "fight/main_game.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh::test {

// 48 dp on a 360 dp tall phone, at ten world units to the screen's height.
constexpr double kMinTouch = 1.4;

// A screen of each shape a phone or a window has: 4:3, 16:9, 2:1, 2.22:1.
struct ScreenSize {
  int w, h;
};
inline const std::vector<ScreenSize> kScreens{{1024, 768}, {1280, 720}, {2160, 1080}, {2400, 1080}};

struct House {
  explicit House(int w = 1280, int h = 720) : engine(Config(w, h)) {
    RegisterGame();
    Types().ResetStatics();
    MenuStartSeeding(engine.store());
    engine.store().SetInt("FirstGame", 1);
  }
  static EngineConfig Config(int w, int h) {
    EngineConfig c;
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
  }
  // Any fight scene, with the location the menu would set for it.
  void Load(const std::string& scene = "GameScene") {
    MainMenu::currentLevel = LevelOfScene(scene);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.LoadScene(scene, &errors)) << (errors.empty() ? "" : errors.front());
    main = engine.scene()->FindComponent<MainGame>();
  }
  void Run(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Frame();
  }
  void Down(const Vec3& world) {
    Vec2 p = engine.WorldToScreen(world);
    engine.input().PointerDown(p.x, p.y);
    engine.Frame();
  }
  void MoveTo(const Vec3& world) {
    Vec2 p = engine.WorldToScreen(world);
    engine.input().PointerMove(p.x, p.y);
    engine.Frame();
  }
  void Up() {
    engine.input().PointerUp(engine.input().pointer.x, engine.input().pointer.y);
    engine.Frame();
  }
  void TapAt(const Vec3& world) {
    Down(world);
    Up();
  }
  void Tap(SceneObject& o) {
    Vec3 at = o.Position();
    if (auto* box = o.GetComponent<BoxCollider>()) at = box->WorldBounds().Center();
    TapAt(at);
  }
  // What the camera shows, in world units.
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
  MainGame* main = nullptr;
};

}  // namespace zh::test
