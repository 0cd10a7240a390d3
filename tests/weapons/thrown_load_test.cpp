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
#include "weapons/load_cases.h"

namespace zh {
namespace {

// One icon from the shipped prefab, the item lying about and a few loose templates to point at.
std::string SceneWith(const std::string& icon, const std::string& more = "") {
  // Each loose template lacks just the one part its name tells, and the flying ones name the path
  // ThrownFlight, so a case fails for that part alone. The icon goes last with its comma supplied
  // here, whereas "more" is pasted straight after NoPin and must bring its own leading comma.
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

// The keys join the DroppedItems fields after objectOnScene, so they start with a comma, and an
// empty string leaves the prefab's own values in force. A case that needs overrides, or no
// objectOnScene, has to write its icon out in full.
std::string Icon(const std::string& keys) {
  return R"({"prefab": "ThrownIcon", "name": "Onion",
             "components": {"DroppedItems": {"objectOnScene": "@Lying")" +
         keys + "}}}";
}

TEST(ThrownLoad, AnItemThatCannotFlyIsALoadErrorNamingTheObjectAndTheField) {
  RegisterGame();

  // The unchanged prefab comes first, showing that the scene around it loads, so each later error
  // comes from its own edit. Without objectOnScene the error names ThrownIcon.json, since the
  // field is then left as the prefab has it. In the last case both icons come from one prefab and
  // so bring the same path name; sharing the lying item is not what is reported.
  test::ExpectLoads(
      {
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
      },
      "scenes/T.json");
}

}  // namespace
}  // namespace zh
