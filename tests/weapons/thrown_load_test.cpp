// A scene's thrown weapons are checked as the scene loads: an item that could never fly, or that
// would fly another icon's path, stops the load with the object and the field named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// One icon from the shipped prefab, the item lying about and a few loose templates to point at.
std::string SceneWith(const std::string& icon, const std::string& more = "") {
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {}}},
    {"name": "Lying", "components": {"BoxCollider": {}, "WeaponOnScene": {"isDefault": true}}},
    {"name": "NoBox", "active": false,
     "components": {"Sprite": {}, "FlyingItems": {"indexes": [1, 2, 3], "pathName": "ThrownFlight"}}},
    {"name": "NoPicture", "active": false,
     "components": {"BoxCollider": {}, "FlyingItems": {"indexes": [1, 2, 3], "pathName": "ThrownFlight"}}},
    {"name": "NoPin", "active": false, "components": {"Sprite": {}}})" +
         more + R"(,
    )" + icon +
         "]}";
}

std::string Icon(const std::string& keys) {
  return R"({"prefab": "ThrownIcon", "name": "Onion",
             "components": {"DroppedItems": {"objectOnScene": "@Lying")" +
         keys + "}}}";
}

TEST(ThrownLoad, AnItemThatCannotFlyIsALoadErrorNamingTheObjectAndTheField) {
  RegisterGame();
  struct Case {
    const char* what;
    std::string scene;
    std::vector<std::string> mustName;  // empty: it loads
  };
  const Case cases[] = {
      {"the prefab as it is", SceneWith(Icon("")), {}},
      {"a path name that names no path",
       SceneWith(R"({"prefab": "ThrownIcon", "name": "Onion",
                     "components": {"DroppedItems": {"objectOnScene": "@Lying"}},
                     "overrides": {"Flying": {"components": {"FlyingItems": {"pathName": "Nowhere"}}}}})"),
       {"(Onion)", "/overrides/Flying/components/FlyingItems/pathName", "no path \"Nowhere\""}},
      {"a flying template without a box",
       SceneWith(Icon(R"(, "droppedObject": "@NoBox")")),
       {"(Onion)/components/DroppedItems/droppedObject", "\"NoBox\" has no BoxCollider"}},
      {"a flying template without a picture",
       SceneWith(Icon(R"(, "droppedObject": "@NoPicture")")),
       {"(Onion)/components/DroppedItems/droppedObject", "\"NoPicture\" has no Sprite"}},
      {"a mark that cannot be pinned",
       SceneWith(Icon(R"(, "aim": "@NoPin")")),
       {"(Onion)/components/DroppedItems/aim", "\"NoPin\" has no AimPosition"}},
      {"no item lying about to find",
       SceneWith(R"({"prefab": "ThrownIcon", "name": "Onion"})"),
       {"ThrownIcon.json", "/components/DroppedItems/objectOnScene", "no item lying in the scene"}},
      {"two icons flying one path",
       SceneWith(Icon(""), R"(, {"prefab": "ThrownIcon", "name": "Tapok",
                             "components": {"DroppedItems": {"objectOnScene": "@Lying"}}})"),
       {"flightPath", "another path is also named \"ThrownFlight\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    std::vector<std::string> errors;
    auto scene = LoadSceneFromText(engine, "T", c.scene, "scenes/T.json", errors);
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
