/*
 * Loads a small scene from JSON text and checks that the walker's fields arrive filled and that he
 * starts to walk. The same text with one method name spoiled must be refused with an error that
 * names it. The last test asks the type registry for the methods, routines and statics by name,
 * since scene data refers to methods in that way. Types are registered and statics reset before
 * each test, because both have to be in place when a scene is loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_types.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/main_game.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/type_registry.h"

namespace zh::test {
namespace {

// The path climbs out of the assets directory into the tests. A file that cannot be opened gives
// an empty string here, not an error.
std::string SceneText() {
  std::ifstream in(std::string(ZH_ASSETS_DIR) + "/../tests/enemy/zhovrak_scene.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ZhovrakSceneTest : public ::testing::Test {
 protected:
  Engine engine;
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
  }
  void TearDown() override { Types().ResetStatics(); }
};

TEST_F(ZhovrakSceneTest, SceneDataFillsEveryRecordAndHeStartsWalking) {
  std::vector<std::string> errors;
  auto scene = LoadSceneFromText(engine, "ZhovrakScene", SceneText(), "zhovrak_scene.json", errors);
  // The message is built only on failure, and the guard keeps front() off an empty list.
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
  Scene& s = engine.AdoptScene(std::move(scene));
  auto* zh = s.FindComponent<Zhovrak>();
  ASSERT_NE(zh, nullptr);
  ASSERT_EQ(zh->runningLines.size(), 3u);
  EXPECT_DOUBLE_EQ(zh->runningLines[2].leftBorder.x, -7);
  ASSERT_EQ(zh->hideSpotsForLines.size(), 1u);
  EXPECT_EQ(zh->hideSpotsForLines[0].spots[0].funcToStart.name, "HideBarrel");
  ASSERT_EQ(zh->bottlesPlaces.size(), 1u);
  EXPECT_EQ(zh->bottlesPlaces[0].bottlesPlaces[0].values, (std::vector<int>{40, 60, 80}));
  // Compares addresses: the reference in the data must lead to the very object in the scene, not
  // to a copy.
  EXPECT_EQ(zh->bottlesPlaces[0].bottlesPlaces[0].bottle.get(), s.Find("Bottle"));
  ASSERT_TRUE(zh->head);
  EXPECT_EQ(zh->head->eyes.size(), 1u);

  // Half a second of frames, enough for the routine to be running and for him to have moved to the
  // right of -5.
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_TRUE(Zhovrak::isAlive);
  EXPECT_TRUE(zh->IsRoutineRunning("ZhovrakMove"));
  EXPECT_GT(zh->object().Position().x, -5);
}

TEST_F(ZhovrakSceneTest, UnknownPlaceMethodStopsTheLoad) {
  std::string text = SceneText();
  // The 12 characters are the ten letters and both quotes, so only the whole string is matched. If
  // the scene stopped using this name, find would return npos and replace would throw, which fails
  // the test.
  text.replace(text.find("\"HideBarrel\""), 12, "\"HideNowhere\"");
  std::vector<std::string> errors;
  auto scene = LoadSceneFromText(engine, "ZhovrakScene", text, "zhovrak_scene.json", errors);
  EXPECT_FALSE(scene);
  // Has to stop the test here, because front() on an empty list is undefined.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("HideNowhere"), std::string::npos);
}

TEST_F(ZhovrakSceneTest, EveryNamedMethodAndStaticIsRegistered) {
  const TypeInfo* t = Types().Find("Zhovrak");
  ASSERT_NE(t, nullptr);
  for (const char* m : {"StartRunning",
                        "RunRapidly",
                        "SetNormalColor",
                        "GoToFight",
                        "BeginFight",
                        "OffPixel",
                        "LianiAnimationStart",
                        "LianiAnimationEnd",
                        "LightningAnimationStart",
                        "LightningAnim",
                        "LightningAnimationEnd",
                        "FrozenAnimationStart",
                        "FrozenAnimationEnd",
                        "WebAnimationEnd",
                        "RocketAnimationStart",
                        "RocketAnimationEnd",
                        "NapalmAnimationStart",
                        "ObjectsArrivedTomato",
                        "ObjectsArrivedCrow",
                        "ObjectsArrivedFish"})
    EXPECT_TRUE(t->Method(m)) << m;
  // The hiding places and the drinking scenes come from their tables: every row is a pair of
  // methods that scene data can name.
  for (const char* name : {Zhovrak::kHidingFamily, Zhovrak::kDrinkingFamily}) {
    // Walks each cell of the table, so a row added later is checked without a change here. An
    // empty cell is reported apart from a name that is not registered.
    const MethodFamily* family = t->Family(name);
    ASSERT_NE(family, nullptr) << name;
    EXPECT_FALSE(family->rows.empty()) << name;
    for (const auto& row : family->rows)
      for (const auto& method : row) {
        EXPECT_FALSE(method.empty()) << name;
        EXPECT_TRUE(t->Method(method)) << method;
      }
  }
  EXPECT_TRUE(t->RoutineByName("ZhovrakMove"));
  for (const char* st : {"currentLine", "punchCount", "isAlive", "currentRole", "isLiani", "isFrozen",
                         "isLightning", "isWeb", "isRocket", "isNapaln"})
    EXPECT_TRUE(t->Static(st)) << st;
  std::string error;
  // Writes through the registry and reads the C++ static, which proves that the entry is bound to
  // that variable and not to one of its own. TearDown puts the value back.
  ASSERT_TRUE(t->Static("currentRole")->set(Json(2), error));
  EXPECT_EQ(Zhovrak::currentRole, 2);

  const TypeInfo* h = Types().Find("Head");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Method("StopMouthAnim"));
  EXPECT_TRUE(h->RoutineByName("MoveHead"));
  EXPECT_TRUE(Types().Find("Ballon")->Method("TurnOff"));
}

}  // namespace
}  // namespace zh::test
