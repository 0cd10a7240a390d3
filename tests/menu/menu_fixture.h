// The shipped menu scene, loaded headless over a data folder that adds stand-in lake and field
// fights (so every location can be chosen), with helpers to tap what a player taps and run time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "dialogs/alert_earn_money.h"
#include "dialogs/alert_get100.h"
#include "dialogs/alert_open_new_scene.h"
#include "dialogs/alert_rate_us.h"
#include "menu/levels_window.h"
#include "menu/main_menu.h"
#include "menu/main_window.h"
#include "menu/markets_window.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrades_window.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh::test {

// Stand-ins for the fights that are not built yet; shared by every test process.
inline std::string MenuFixtureAssets() {
  namespace fs = std::filesystem;
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "zh_menu_fixture";
    fs::create_directories(dir / "scenes");
    for (const char* name : {"GameSceneLake", "GameSceneField"}) {
      fs::path target = dir / "scenes" / (std::string(name) + ".json");
      fs::path tmp = target.string() + "." + std::to_string(::getpid());
      std::ofstream(tmp) << R"({"objects": [{"name": "Stand-in"}]})";
      fs::rename(tmp, target);
    }
    return dir.string();
  }();
  return root;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    Log::Clear();
    EngineConfig config;
    config.assetRoots = {MenuFixtureAssets(), ZH_ASSETS_DIR, ZH_GENERATED_DIR};
    engine = std::make_unique<Engine>(config);
  }

  Store& store() { return engine->store(); }

  // One entry into the menu scene, as the app start or a fight's return makes it.
  void Enter() {
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->LoadScene("MainMenu", &errors)) << (errors.empty() ? "" : errors.front());
    menu = engine->scene()->FindComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
  }

  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine->Frame();
  }

  // A finger down and up on the middle of the object's collider, as a player taps it.
  void Tap(SceneObject* obj) {
    ASSERT_NE(obj, nullptr);
    Vec3 at = obj->Position();
    if (auto* c = obj->GetComponent<BoxCollider>()) at = c->WorldBounds().Center();
    Vec2 p = engine->WorldToScreen(at);
    engine->input().PointerDown(p.x, p.y);
    engine->Frame();
    engine->input().PointerUp(p.x, p.y);
    engine->Frame();
  }
  void Tap(const ObjectRef& obj) { Tap(obj.get()); }

  // A tap event for the object whatever lies in front of it (the curtain, a dim).
  void TapEvent(const ObjectRef& obj) { engine->gestures().Dispatch({GestureKind::TAP, obj, {}, {}}); }

  // From the start to the village map.
  void ToMap() {
    Enter();
    Run(1.1);
    Tap(menu->play);
    Run(0.7);
    ASSERT_EQ(MainMenu::currentWindow, 1);
  }

  // The shipped menu as data, for a test to break one thing in; and what loading a copy says.
  static nlohmann::ordered_json ShippedMenu() {
    std::ifstream in(std::string(ZH_ASSETS_DIR) + "/scenes/MainMenu.json");
    return nlohmann::ordered_json::parse(in);
  }
  std::vector<std::string> LoadErrors(const nlohmann::ordered_json& scene) {
    std::vector<std::string> errors;
    EXPECT_EQ(LoadSceneFromText(*engine, "MainMenu", scene.dump(), "scenes/MainMenu.json", errors), nullptr);
    return errors;
  }
  // The shipped menu with one thing broken fails its load with one error that says all of named.
  struct Broken {
    const char* what;
    std::function<void(nlohmann::ordered_json&)> breakIt;
    std::vector<std::string> named;
  };
  void ExpectEachRefused(const std::vector<Broken>& cases) {
    const nlohmann::ordered_json shipped = ShippedMenu();
    for (const Broken& c : cases) {
      SCOPED_TRACE(c.what);
      nlohmann::ordered_json broken = shipped;
      c.breakIt(broken);
      const std::vector<std::string> errors = LoadErrors(broken);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("scenes/MainMenu.json"), std::string::npos) << errors[0];
      for (const std::string& n : c.named) EXPECT_NE(errors[0].find(n), std::string::npos) << errors[0];
    }
  }

  bool Active(const ObjectRef& o) const { return o && o->activeInHierarchy(); }
  bool Tappable(const ObjectRef& o) const {
    auto* box = o ? o->GetComponent<BoxCollider>() : nullptr;
    return box && box->Hittable();
  }

  std::unique_ptr<Engine> engine;
  MainMenu* menu = nullptr;
};

}  // namespace zh::test
