// The shipped house fight with one thing broken in its super weapons: the load stops and names it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace zh {
namespace {

std::string HouseScene() {
  std::ifstream in(std::string(ZH_ASSETS_DIR) + "/scenes/GameScene.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The house fight with an edit added to the first "overrides" (the camera's) or to Zhovrak's fields.
std::string WithCameraEdit(const std::string& edit) {
  std::string s = HouseScene();
  const std::string key = "\"overrides\": {";
  s.insert(s.find(key) + key.size(), edit + ",");
  return s;
}
std::string WithZhovrakFields(const std::string& fields) {
  std::string s = HouseScene();
  const std::string key = "\"Zhovrak\": {";
  s.insert(s.find(key) + key.size(), fields + ",");
  return s;
}

TEST(SuperLoad, ABrokenPowerOrAMissingPoseOverlayIsALoadErrorNamingIt) {
  RegisterGame();
  struct Case {
    const char* what;
    std::string scene;
    std::vector<std::string> mustName;
  };
  const Case cases[] = {
      {"the house as shipped", HouseScene(), {}},
      {"a power that is not one of the nine",
       WithCameraEdit(R"("HUD/Shelf/PowerLiani": {"components": {"SuperWeapon": {"type": "LASER"}}})"),
       {"HUD/Shelf/PowerLiani/components/SuperWeapon/type", "unknown constant \"LASER\""}},
      {"a power numbered past the nine",
       WithCameraEdit(R"("HUD/Shelf/PowerLiani": {"components": {"SuperWeapon": {"type": 9}}})"),
       {"SuperWeapon/type", "out of range"}},
      {"a power without its hand",
       WithCameraEdit(R"("HUD/Shelf/PowerNapalm": {"components": {"SuperWeapon": {"hand": null}}})"),
       {"HUD/Shelf/PowerNapalm/components/SuperWeapon/hand", "no firing hand"}},
      {"a costume without its frozen head",
       WithZhovrakFields(R"("heads_frozen": ["@Zhovrak/HeadFrozen0", "@Zhovrak/HeadFrozen1"])"),
       {"(Zhovrak)/components/Zhovrak/heads_frozen", "no head overlay for costume 2"}},
      {"no lit body for the lightning",
       WithZhovrakFields(R"("body_lg": null)"),
       {"(Zhovrak)/components/Zhovrak/body_lg", "no overlay"}},
      {"a rocket without its trail",
       WithZhovrakFields(R"("rocket": "@Room/Hanger")"),
       {"components/Zhovrak/rocket", "first child with a Sprite"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    std::vector<std::string> errors;
    auto scene = LoadSceneFromText(engine, "GameScene", c.scene, "scenes/GameScene.json", errors);
    if (c.mustName.empty()) {
      for (auto& e : errors) ADD_FAILURE() << e;
      EXPECT_NE(scene, nullptr);
      continue;
    }
    EXPECT_EQ(scene, nullptr);
    ASSERT_FALSE(errors.empty());
    for (const auto& frag : c.mustName)
      EXPECT_NE(errors.front().find(frag), std::string::npos)
          << "\"" << frag << "\" not in\n  " << errors.front();
  }
}

}  // namespace
}  // namespace zh
