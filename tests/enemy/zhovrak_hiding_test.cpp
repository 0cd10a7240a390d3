#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemy/enemy_fixture.h"

namespace zh::test {
namespace {

class ZhovrakHidingTest : public EnemyTest {
 protected:
  SceneObject* furnace = nullptr;
  SceneObject* telega = nullptr;
  SceneObject* pugalo = nullptr;
  SceneObject* barrel = nullptr;
  SceneObject* cupboard = nullptr;

  void SetUp() override {
    EnemyTest::SetUp();
    furnace = Prop("behindFurnace", false);
    telega = Prop("behindTelega", false);
    pugalo = Prop("behindPugalo", false);
    barrel = Prop("behindBarrel", false);
    cupboard = Prop("cupboard");
    zh->behindFurnace = furnace->Ref();
    zh->behindTelega = telega->Ref();
    zh->behindPugalo = pugalo->Ref();
    zh->behindBarrel = barrel->Ref();
    zh->cupboard = RefTo(cupboard->GetComponent<Sprite>());
  }

  // The state the flight leaves him in when he reaches a place.
  void ArriveAt(double x, double y, int line) {
    StopForTest();
    Zhovrak::currentLine = line;
    zhObj->SetPosition({x, y, -1.8});
    headObj->SetActive(false);
    collider->SetEnabled(false);
    anim->Play("run_0");
  }

  // Asks flights until one goes to a hiding place (the choice is random).
  bool FleeUntilHiding(const std::string& method) {
    for (int i = 0; i < 40; ++i) {
      zh->RunRapidly();
      if (zh->IsInvoking(method)) return true;
      zh->CancelInvoke();
      scene->tweens().StopAll(*zhObj);
    }
    return false;
  }
};

struct HideCase {
  const char* hide;
  const char* appear;
  int line;           // the line he hides from
  Direction dir;      // as he comes out
  int targetLine;     // whose border he dashes to
  bool vanish;        // invisible behind a cover (else frozen in his last frame)
  const char* cover;  // prop shown while he is hidden
  double dash, restart;
};

class ZhovrakHidePlaceTest : public ZhovrakHidingTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(ZhovrakHidePlaceTest, HidesOutOfReachThenDashesToItsBorder) {
  const HideCase& c = GetParam();
  Start();
  RunFor(0.3);
  ArriveAt(1, -1.5, c.line);
  // He ran in facing the place, away from the border he will dash out to.
  zhObj->localScale = {c.dir == Direction::LEFT ? 1.0 : -1.0, 1, 1};
  SceneObject* cover = c.cover ? scene->Find(c.cover) : nullptr;
  ASSERT_TRUE(zh->CallMethod(c.hide));

  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(collider->Hittable());
  EXPECT_FALSE(headObj->activeSelf());
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(zh->IsInvoking(c.appear));
  if (c.vanish) {
    EXPECT_DOUBLE_EQ(body->color.a, 0);
    EXPECT_TRUE(anim->IsPlaying());
  } else {
    EXPECT_DOUBLE_EQ(body->color.a, 1);
    EXPECT_FALSE(anim->IsPlaying());
  }
  if (cover) {
    EXPECT_TRUE(cover->activeSelf());
  }

  RunFor(1.9);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(zh->IsInvoking("StartRunning"));
  RunFor(0.12);
  EXPECT_EQ(zh->direction, c.dir);
  EXPECT_EQ(zhObj->localScale.x < 0, c.dir == Direction::LEFT) << "facing follows the dash";
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(headObj->activeSelf());
  EXPECT_DOUBLE_EQ(body->color.a, 1);
  EXPECT_TRUE(anim->IsPlaying());
  if (cover) {
    EXPECT_FALSE(cover->activeSelf());
  }
  EXPECT_TRUE(zh->IsInvoking("StartRunning"));

  const RunningLines& target = zh->runningLines[c.targetLine];
  const Vec2 border = c.dir == Direction::LEFT ? target.leftBorder : target.rightBorder;
  RunFor(c.dash - 2.0 / 60);
  EXPECT_NEAR(X(), border.x, std::abs(border.x - 1) * 0.2 + 1e-6);
  EXPECT_NEAR(Y(), border.y, std::abs(border.y + 1.5) * 0.2 + 1e-6);

  // Back on a line, walking inwards from the side he came out on.
  RunFor(c.restart - c.dash + 0.3);
  EXPECT_TRUE(Walking());
  EXPECT_NE(zh->direction, c.dir);
}

const HideCase kHideCases[] = {
    HideCase{"HideHanger", "AppearHanger", 0, Direction::LEFT, 0, false, nullptr, 0.2, 0.4},
    HideCase{"HideCupboard", "AppearCupboard", 0, Direction::RIGHT, 0, true, nullptr, 0.3, 0.3},
    HideCase{"HideFurnace", "AppearFurnace", 0, Direction::LEFT, 0, true, "behindFurnace", 0.3, 0.3},
    // The house always comes back to line 0; the field and the lake to the line he hid from.
    HideCase{"HideFurnace", "AppearFurnace", 1, Direction::LEFT, 0, true, "behindFurnace", 0.3, 0.3},
    HideCase{"HideTelega", "AppearTelega", 1, Direction::LEFT, 1, true, "behindTelega", 0.3, 0.3},
    HideCase{"HidePugalo", "AppearPugalo", 2, Direction::LEFT, 2, true, "behindPugalo", 0.3, 0.3},
    HideCase{"HideBarrel", "AppearBarrel", 1, Direction::RIGHT, 1, true, "behindBarrel", 0.3, 0.3},
    HideCase{"Lake_HideFarIsland", "Lake_AppearFarIsland", 0, Direction::LEFT, 0, false, nullptr, 0.2, 0.4},
    HideCase{"Lake_HideFarBoat", "Lake_AppearFarBoat", 1, Direction::RIGHT, 1, false, nullptr, 0.2, 0.4},
    HideCase{"Lake_HideMiddleBarrel", "Lake_AppearMiddleBarrel", 2, Direction::RIGHT, 2, false, nullptr, 0.2,
             0.4},
    HideCase{"Lake_HideMiddleBoat", "Lake_AppearMiddleBoat", 1, Direction::LEFT, 1, false, nullptr, 0.2, 0.4},
};

INSTANTIATE_TEST_SUITE_P(Places, ZhovrakHidePlaceTest, ::testing::ValuesIn(kHideCases));

// A place added to the table of hiding places comes with a case above, and every case is a place
// the table has, paired with its own appear method.
TEST(ZhovrakHidingPlaces, TheCasesCoverEveryRowOfTheRegisteredFamily) {
  const MethodFamily* family = Types().Find("Zhovrak")->Family(Zhovrak::kHidingFamily);
  ASSERT_NE(family, nullptr);
  std::set<std::pair<std::string, std::string>> rows, cased;
  for (const auto& row : family->rows) rows.insert({row.at(0), row.at(1)});
  for (const HideCase& c : kHideCases) cased.insert({c.hide, c.appear});
  EXPECT_EQ(cased, rows);
  EXPECT_EQ(family->columns, (std::vector<std::string>{"hide", "appear"}));
}

TEST_F(ZhovrakHidingTest, CupboardClosesOnHimAndStaysOpenAfter) {
  Start();
  ArriveAt(1, -1, 0);
  Sprite* door = cupboard->GetComponent<Sprite>();
  ASSERT_TRUE(zh->CallMethod("HideCupboard"));
  EXPECT_EQ(door->sprite, "cupboard_close");
  RunFor(2.05);
  EXPECT_EQ(door->sprite, "cupboard_open");
  RunFor(5);
  EXPECT_EQ(door->sprite, "cupboard_open");
}

TEST_F(ZhovrakHidingTest, FlightTakesHimToAPerLineSpotAndCallsItsMethodOnArrival) {
  zh->hideSpotsForLines = {HideSpotsForLines{{HideSpots{{1, -1.5}, MethodName{"HideFurnace"}}}}};
  Start();
  RunFor(0.3);
  StopForTest();
  ASSERT_TRUE(FleeUntilHiding("HideFurnace"));
  EXPECT_EQ(zh->currentHideSpot, 0);
  EXPECT_EQ(zh->direction, Direction::RIGHT);  // the spot lies to his right
  EXPECT_FALSE(collider->enabled());
  RunFor(0.45);
  EXPECT_FALSE(furnace->activeSelf());
  RunFor(0.1);
  EXPECT_TRUE(furnace->activeSelf());
  EXPECT_NEAR(X(), 1, 1e-6);
  EXPECT_NEAR(Y(), -1.5, 1e-6);
}

TEST_F(ZhovrakHidingTest, SingleListHidesOnlyFromLineZero) {
  zh->hideSpots = {HideSpots{{2, -1}, MethodName{"HideHanger"}}};
  Start();
  StopForTest();
  Zhovrak::currentLine = 1;
  EXPECT_FALSE(FleeUntilHiding("HideHanger"));
  Zhovrak::currentLine = 0;
  EXPECT_TRUE(FleeUntilHiding("HideHanger"));
}

TEST_F(ZhovrakHidingTest, SpotWithoutMethodIsReachedAndNothingIsCalled) {
  zh->hideSpotsForLines = {HideSpotsForLines{{HideSpots{{1, -1.5}, MethodName{}}}}};
  Start();
  StopForTest();
  for (int i = 0; i < 40; ++i) {
    zh->RunRapidly();
    if (!zh->IsInvoking("StartRunning")) break;  // went to the spot
    zh->CancelInvoke();
    scene->tweens().StopAll(*zhObj);
  }
  ASSERT_FALSE(zh->IsInvoking("StartRunning"));
  RunFor(1);
  EXPECT_NEAR(X(), 1, 1e-6);
  EXPECT_FALSE(Log::Contains("has no method"));
  EXPECT_FALSE(Walking());
}

}  // namespace
}  // namespace zh::test
