// A fight scene of its own made from the shared fight prefabs (tests/scenes/fixtures): its lines,
// hiding places, bottles and props replace the house's, and the prefabs' references land in it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/fight_fixture.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "presentation/camera_acc.h"

namespace zh {
namespace {

class FightPrefabsTest : public ::testing::Test {
 protected:
  FightPrefabsTest() : engine(Config()) {
    RegisterGame();
    Types().ResetStatics();
  }
  static EngineConfig Config() {
    EngineConfig config;
    config.assetRoots = {ZH_ASSETS_DIR, std::string(ZH_ASSETS_DIR) + "/../tests/scenes/fixtures"};
    return config;
  }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Frame();
  }
  SceneObject* Find(const std::string& path) const { return engine.scene()->Find(path); }

  Engine engine;
};

TEST_F(FightPrefabsTest, ASceneIncludesTheFightPrefabsAndOverridesLinesAndReferences) {
  engine.store().SetInt("FirstGame", 1);
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.LoadScene("PrefabFight", &errors)) << (errors.empty() ? "" : errors.front());
  auto* z = engine.scene()->FindComponent<Zhovrak>();
  auto* main = engine.scene()->FindComponent<MainGame>();
  ASSERT_TRUE(z && main);
  EXPECT_EQ(Find("Room"), nullptr) << "nothing of the house comes along";

  // The scene's own data.
  ASSERT_EQ(z->runningLines.size(), 3u);
  EXPECT_DOUBLE_EQ(z->runningLines[1].rightBorder.x, 7);
  EXPECT_DOUBLE_EQ(z->runningLines[2].leftBorder.y, -4.5);
  EXPECT_FLOAT_EQ(z->timeToHide, 1.5f);
  EXPECT_TRUE(z->hideSpots.empty());
  ASSERT_EQ(z->hideSpotsForLines.size(), 2u);
  EXPECT_EQ(z->hideSpotsForLines[0].spots.at(0).funcToStart.name, "HideBarrel");
  EXPECT_EQ(z->bottlesPlaces.at(0).bottlesPlaces.at(0).bottle.get(), Find("Yard/Jar"));
  EXPECT_FALSE(z->bottlesPlaces.at(1).bottlesPlaces.at(0).bottle);
  EXPECT_EQ(z->behindBarrel.get(), Find("Yard/BarrelCover"));
  EXPECT_EQ(z->behindTelega.get(), Find("Yard/CartCover"));
  EXPECT_EQ(&z->duck->object(), Find("Yard/Duck"));
  for (const ObjectRef* houseOnly : {&z->behindFurnace, &z->smallcupboard, &z->chest})
    EXPECT_FALSE(*houseOnly) << "a house reference the scene did not give";
  EXPECT_FALSE(z->cupboard);
  EXPECT_EQ(Find("Main Camera")->GetComponent<CameraAcc>()->maxX, 5.0f);
  EXPECT_EQ(main->pixel->GetComponent<Sprite>()->sprite, "ui/dialog_panel");
  ASSERT_EQ(main->preloadObjects.size(), 1u);
  EXPECT_EQ(main->preloadObjects[0].objects.at(0).get(), Find("Main Camera/Loading/Picture"));
  EXPECT_TRUE(main->may_9.empty());

  // The prefabs' references point into this scene's copies.
  EXPECT_EQ(&z->head->object(), Find("Zhovrak/Head"));
  EXPECT_EQ(z->ballons.at(3).get(), Find("Zhovrak/Ballon4"));
  EXPECT_EQ(z->main.get(), main);
  EXPECT_EQ(z->blueZhov.get(), Find("BlueZhovrak"));
  EXPECT_EQ(main->zhovrak.get(), z);
  EXPECT_EQ(&main->lifebar->object(), Find("Main Camera/HUD/ZhovrakLife"));

  // And they play on it: the fight starts on this scene's line 0, the duck shows for costume 0, and a
  // hiding place shows this scene's cover for this scene's time.
  Run(7.1);
  ASSERT_TRUE(z->object().activeSelf());
  EXPECT_NEAR(z->object().Position().x, -6, 2 * 0.1);
  EXPECT_NEAR(z->object().Position().y, -1.5, 1e-6);
  EXPECT_TRUE(Find("Yard/Duck")->activeSelf());
  ASSERT_TRUE(z->CallMethod("HideBarrel"));
  EXPECT_TRUE(Find("Yard/BarrelCover")->activeSelf());
  Run(1.4);
  EXPECT_TRUE(Find("Yard/BarrelCover")->activeSelf());
  Run(0.2);
  EXPECT_FALSE(Find("Yard/BarrelCover")->activeSelf()) << "out again after 1.5 s, not the house's 3";
  EXPECT_EQ(z->direction, Direction::RIGHT);
}

}  // namespace
}  // namespace zh
