#include <set>
#include <string>
#include <vector>

#include "enemy/enemy_fixture.h"

namespace zh::test {
namespace {

class ZhovrakDrinkingTest : public EnemyTest {
 protected:
  SceneObject* bottle = nullptr;
  SceneObject* small = nullptr;
  SceneObject* smallOpen = nullptr;
  SceneObject* chest = nullptr;
  SceneObject* chestOpen = nullptr;
  static constexpr double kBottleX = 0;

  void SetUp() override {
    EnemyTest::SetUp();
    zh->hideSpots.clear();
    zh->hideSpotsForLines.clear();
    bottle = Prop("bottle");
    small = Prop("smallcupboard");
    smallOpen = Prop("smallcupboard_open", false);
    chest = Prop("chest");
    chestOpen = Prop("chest_open", false);
    zh->smallcupboard = small->Ref();
    zh->smallcupboard_open = smallOpen->Ref();
    zh->chest = chest->Ref();
    zh->chest_open = chestOpen->Ref();
    SetPlace("BottleOnTable", true);
  }

  void SetPlace(const char* method, bool withBottle) {
    PlacesForBottles p;
    if (withBottle) p.bottle = bottle->Ref();
    p.funcToStart = MethodName{method};
    p.values = {40, 60, 80};
    p.pos = {kBottleX, -1};
    zh->bottlesPlaces = {SetOfBottles{{p}}};
  }

  // Sends him to the bottle on line 0 that he is walking towards from the left border.
  void HeadForBottle() {
    Start();
    zh->toBottle = true;
    zh->currentBottle = 0;
  }

  // Walks until the drinking scene begins (he starts 5 units left of the bottle).
  void WalkToBottle() { RunFor(1.2); }
};

TEST_F(ZhovrakDrinkingTest, ArrivalFillsTheBarAndPlaysTheScene) {
  AlcoBar::alcoLevel = 100;
  HeadForBottle();
  RunFor(0.9);
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 100);
  WalkToBottle();
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 140);
  EXPECT_FALSE(bottle->activeSelf());
  EXPECT_EQ(Clip(), "drink_0");
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(headObj->activeSelf());
  EXPECT_FALSE(Walking());
  // The arrival step still makes its move: he stops within two steps past the bottle.
  EXPECT_GE(X(), kBottleX);
  EXPECT_LE(X(), kBottleX + 2 * kSpeed + 1e-9);

  RunFor(1.0);
  EXPECT_TRUE(bottle->activeSelf());
  EXPECT_EQ(Clip(), "run_0");
  EXPECT_FALSE(zh->toBottle);
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 140);
}

struct DrinkCase {
  int role;
  float before, after;
};

class ZhovrakDrinkAmountTest : public ZhovrakDrinkingTest, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(ZhovrakDrinkAmountTest, EachCostumeAddsItsOwnAmountUpToFiveHundred) {
  Zhovrak::currentRole = GetParam().role;
  AlcoBar::alcoLevel = GetParam().before;
  HeadForBottle();
  RunFor(2.1);
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, GetParam().after);
  EXPECT_EQ(Zhovrak::currentRole, GetParam().role);
}

INSTANTIATE_TEST_SUITE_P(Amounts, ZhovrakDrinkAmountTest,
                         ::testing::Values(DrinkCase{0, 100, 140}, DrinkCase{1, 100, 160},
                                           DrinkCase{2, 100, 180}, DrinkCase{0, 480, 500},
                                           DrinkCase{0, 500, 500},
                                           // a costume past the list drinks the last amount
                                           DrinkCase{5, 100, 180}));

struct SceneCase {
  const char* method;
  bool hidesBottle;
  const char* opened;  // shown while he drinks
  const char* closed;  // hidden while he drinks
};

class ZhovrakDrinkSceneTest : public ZhovrakDrinkingTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ZhovrakDrinkSceneTest, SceneryChangesForTwoSecondsAndIsPutBack) {
  const SceneCase& c = GetParam();
  SetPlace(c.method, true);
  HeadForBottle();
  WalkToBottle();
  EXPECT_EQ(Clip(), "drink_0");
  EXPECT_EQ(bottle->activeSelf(), !c.hidesBottle);
  if (c.opened) {
    EXPECT_TRUE(scene->Find(c.opened)->activeSelf());
    EXPECT_FALSE(scene->Find(c.closed)->activeSelf());
  }
  RunFor(2.0);
  EXPECT_TRUE(bottle->activeSelf());
  if (c.opened) {
    EXPECT_FALSE(scene->Find(c.opened)->activeSelf());
    EXPECT_TRUE(scene->Find(c.closed)->activeSelf());
  }
}

const SceneCase kSceneCases[] = {
    SceneCase{"BottleInSmallcupboard", false, "smallcupboard_open", "smallcupboard"},
    SceneCase{"BottleOnTable", true, nullptr, nullptr},
    SceneCase{"BottleOnFurnace", true, nullptr, nullptr},
    SceneCase{"BottleOnCupboard", true, nullptr, nullptr},
    SceneCase{"BottleInChest", true, "chest_open", "chest"},
    SceneCase{"BottleLake", true, nullptr, nullptr},
    SceneCase{"BottleField", true, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ZhovrakDrinkSceneTest, ::testing::ValuesIn(kSceneCases));

// A scene added to the table of drinking scenes comes with a case above, and the cases name only
// scenes the table has, each with a restoring method.
TEST(ZhovrakDrinkingScenes, TheCasesCoverEveryRowOfTheRegisteredFamily) {
  const MethodFamily* family = Types().Find("Zhovrak")->Family(Zhovrak::kDrinkingFamily);
  ASSERT_NE(family, nullptr);
  ASSERT_EQ(family->columns, (std::vector<std::string>{"drink", "restore"}));
  std::set<std::string> drinks, cased;
  for (const auto& row : family->rows) {
    drinks.insert(row.at(0));
    EXPECT_FALSE(row.at(1).empty()) << row.at(0) << " puts nothing back";
  }
  for (const SceneCase& c : kSceneCases) cased.insert(c.method);
  EXPECT_EQ(cased, drinks);
}

TEST_F(ZhovrakDrinkingTest, FieldPlaceWithoutABottleStillDrinks) {
  SetPlace("BottleField", false);
  AlcoBar::alcoLevel = 0;
  HeadForBottle();
  WalkToBottle();
  EXPECT_EQ(Clip(), "drink_0");
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, 40);
  RunFor(2.0);
  EXPECT_EQ(Clip(), "run_0");
  EXPECT_FALSE(Log::Contains("no bottle place"));
}

TEST_F(ZhovrakDrinkingTest, BottlesAreChosenOnlyOnLinesThatHaveThem) {
  // Only line 1 has a bottle place, and he is never told to go there by hand.
  PlacesForBottles p;
  p.funcToStart = MethodName{"BottleField"};
  p.values = {10, 10, 10};
  p.pos = {100, -2};  // whether he gets there or not, only the choice is watched
  zh->bottlesPlaces = {SetOfBottles{}, SetOfBottles{{p}}};
  Start();
  int choices = 0;
  for (int f = 0; f < 60 * 120; ++f) {
    const bool before = zh->toBottle;
    engine.Frame();
    if (zh->toBottle && !before) {
      ++choices;
      EXPECT_EQ(Zhovrak::currentLine, 1);
      EXPECT_EQ(zh->currentBottle, 0);
    }
  }
  EXPECT_GT(choices, 0);
}

TEST_F(ZhovrakDrinkingTest, FullBarTurnsTheNextFlightIntoTheDuel) {
  AlcoBar::alcoLevel = 480;
  HeadForBottle();
  WalkToBottle();
  ASSERT_FLOAT_EQ(AlcoBar::alcoLevel, 500);

  RunFor(2.0);
  // No flight: the flash begins and the beast comes 2 s later.
  EXPECT_EQ(Clip(), "drink_0");
  EXPECT_TRUE(pixel->object().activeSelf());
  EXPECT_FALSE(MainGame::isBlue);
  EXPECT_TRUE(zh->IsInvoking("BeginFight"));
  RunFor(0.3);
  EXPECT_GT(pixel->color.a, 0.2);

  const double cameraX = cameraObj->Position().x;
  RunFor(1.8);
  EXPECT_TRUE(MainGame::isBlue);
  EXPECT_FALSE(zhObj->activeSelf());
  EXPECT_TRUE(blue->activeSelf());
  EXPECT_FALSE(tilt->enabled());
  EXPECT_LT(cameraObj->Position().x, cameraX);
  // The fight controller has rearranged the screen for the duel.
  EXPECT_TRUE(scene->tweens().IsTweening(*farContainer));
  // The flash fades and goes although the enemy's own object is off.
  RunFor(0.6);
  EXPECT_FALSE(pixel->object().activeSelf());
  EXPECT_DOUBLE_EQ(pixel->color.a, 0);
}

TEST_F(ZhovrakDrinkingTest, HitWithAFullBarEndsInTheDuelToo) {
  zh->bottlesPlaces.clear();
  Start();
  AlcoBar::alcoLevel = 500;
  zh->PauseRunning("punch");
  RunFor(1.05);
  EXPECT_EQ(Clip(), "hit_0");
  EXPECT_TRUE(zh->IsInvoking("BeginFight"));
  RunFor(2.0);
  EXPECT_TRUE(MainGame::isBlue);
  EXPECT_FALSE(zhObj->activeSelf());
}

TEST_F(ZhovrakDrinkingTest, AHitOnTheWayGivesTheBottleUp) {
  HeadForBottle();
  RunFor(0.3);
  zh->PauseRunning("punch");
  RunFor(1.05);
  EXPECT_FALSE(zh->toBottle);
}

}  // namespace
}  // namespace zh::test
