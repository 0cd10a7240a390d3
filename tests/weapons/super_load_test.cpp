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
#include "weapons/load_cases.h"

namespace zh {
namespace {

// Checks that the loader rejects broken super-weapon data in the real house scene and says where
// it is. HouseScene reads the shipped JSON as plain text, and the two helpers splice one extra
// piece into a fresh copy of it. The test then hands each edited text to ExpectLoads with the
// fragments its error must contain.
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
  // Lands just after the opening brace, ahead of the members already there. The added comma
  // separates the edit from them, so an edit is written without one at its end and the object must
  // not be empty.
  s.insert(s.find(key) + key.size(), edit + ",");
  return s;
}
std::string WithZhovrakFields(const std::string& fields) {
  std::string s = HouseScene();
  // Matched letter for letter, spacing included, and the first match wins, so reformatting the
  // scene file can break this helper.
  const std::string key = "\"Zhovrak\": {";
  s.insert(s.find(key) + key.size(), fields + ",");
  return s;
}

TEST(SuperLoad, ABrokenPowerOrAMissingPoseOverlayIsALoadErrorNamingIt) {
  // The component types have to be registered before a scene that names them is loaded.
  RegisterGame();

  // Each case is a title, the scene text and the fragments expected in the error; the shipped
  // house has none because it must load. Types run from 0 to 8, so 9 is the first number out of
  // range. The frozen case lists heads for costumes 0 and 1, which leaves costume 2 to be
  // reported.
  test::ExpectLoads(
      {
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
      },
      "scenes/GameScene.json");
}

}  // namespace
}  // namespace zh
