/*
 * Hits the enemy through PauseRunning and follows what comes next: he stops, RunRapidly sends him
 * off after a hold, and StartRunning puts him back on a line. Progress is read from pending
 * invokes, clip names and position. The waits are chosen to land just before and just after a
 * deadline, so changing a hold time in the enemy means changing them here.
 */
#include <cmath>

#include "enemy/enemy_fixture.h"

namespace zh::test {
namespace {

class ZhovrakHitTest : public EnemyTest {
 protected:
  void SetUp() override {
    // Has to run first: zh is null until the base has built the scene.
    EnemyTest::SetUp();
    // Only the run to the borders: hiding has its own tests.
    zh->hideSpots.clear();
    zh->hideSpotsForLines.clear();
  }
};

TEST_F(ZhovrakHitTest, HitPoseLastsOneSecondAfterTheLastHit) {
  Start();
  RunFor(0.55);
  zh->PauseRunning("punch");
  EXPECT_EQ(Clip(), "hit_0");
  EXPECT_FALSE(headObj->activeSelf());
  EXPECT_FALSE(Walking());
  const double stoppedAt = X();

  // The second hit restarts the one-second hold, moving the flight from 1.0 s to 1.5 s after the
  // first. The checks at 1.4 s and 1.55 s fall on either side of it.
  RunFor(0.5);
  zh->PauseRunning("punch");
  EXPECT_EQ(Zhovrak::punchCount, 2);

  RunFor(0.9);  // 1.4 s after the first hit: the first one's flight would be due by now
  EXPECT_EQ(Clip(), "hit_0");
  // Leaves room for one walking step still being finished when he was hit.
  EXPECT_NEAR(X(), stoppedAt, kSpeed);
  RunFor(0.15);
  EXPECT_EQ(Clip(), "run_0");
  EXPECT_EQ(Zhovrak::punchCount, 0);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(headObj->activeSelf());
}

TEST_F(ZhovrakHitTest, FlightRunsToABorderAndWalksOnFromThere) {
  Start();
  RunFor(1.0);
  zh->PauseRunning("punch");
  RunFor(1.05);
  ASSERT_EQ(Clip(), "run_0");
  ASSERT_TRUE(zh->IsInvoking("StartRunning"));
  const Direction fled = zh->direction;
  // He may flee either way, so the border is taken from his direction. At 10 units a second, a run
  // from -2 to 5 would take 0.7 s.
  const double target = fled == Direction::RIGHT ? 5 : -5;
  // The whole width of a symmetric line takes a second.
  const double expected = std::abs(target - X()) / 10;
  double lastX = X();
  int frames = 0;
  // The position is read before each frame, because the frame that fires StartRunning may already
  // move him along the new line. The 600-frame cap ends the loop if it never fires.
  while (zh->IsInvoking("StartRunning") && frames < 600) {
    lastX = X();
    engine.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, expected, 2.0 / 60);
  EXPECT_NEAR(lastX, target, 0.2);
  EXPECT_EQ(Clip(), "walk_0");
  EXPECT_TRUE(Walking());
  EXPECT_TRUE(collider->enabled());
  // The first step at the border turns him onto a line, facing inwards.
  EXPECT_NE(zh->direction, fled);
}

TEST_F(ZhovrakHitTest, PunchCountCountsMeleeHitsAndResetsOnOthers) {
  Start();
  // No frame runs between these, so hits are counted per call.
  for (int i = 0; i < 3; ++i) zh->PauseRunning("punch");
  EXPECT_EQ(Zhovrak::punchCount, 3);
  zh->PauseRunning("Onion");
  EXPECT_EQ(Zhovrak::punchCount, 0);
  zh->PauseRunning("punch");
  EXPECT_EQ(Zhovrak::punchCount, 1);
}

TEST_F(ZhovrakHitTest, NettleTintsTheHeadAndHoldsThreeSeconds) {
  Start();
  RunFor(0.5);
  zh->PauseRunning("Field_krapiva");
  Sprite* hs = headObj->GetComponent<Sprite>();
  EXPECT_TRUE(headObj->activeSelf());
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(Clip(), "walk_0");
  // Unlike a punch, this freezes him in his walking clip with the head still showing.
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_DOUBLE_EQ(hs->color.g, 120.0 / 255);
  // 2.9 s and then 0.15 s more fall on either side of the three-second hold.
  RunFor(2.9);
  EXPECT_FALSE(zh->IsInvoking("StartRunning"));
  EXPECT_EQ(Clip(), "walk_0");
  RunFor(0.15);
  EXPECT_EQ(Clip(), "run_0");
  EXPECT_EQ(hs->color, (Color{1, 1, 1, 1}));
}

struct CleanseCase {
  const char* type;
  float before, after;
};

class ZhovrakCleanseTest : public ZhovrakHitTest, public ::testing::WithParamInterface<CleanseCase> {};

TEST_P(ZhovrakCleanseTest, CleansingItemsLowerTheBarToNoLessThanZero) {
  Start();
  AlcoBar::alcoLevel = GetParam().before;
  zh->PauseRunning(GetParam().type);
  EXPECT_FLOAT_EQ(AlcoBar::alcoLevel, GetParam().after);
}

// Lake_banka takes 100 off, 250 to 150, while Field_antijuk at 60 stops at 0. The last two rows
// show that other hits leave the bar alone.
INSTANTIATE_TEST_SUITE_P(Items, ZhovrakCleanseTest,
                         ::testing::Values(CleanseCase{"Field_antijuk", 60, 0},
                                           CleanseCase{"Lake_banka", 250, 150},
                                           CleanseCase{"Onion", 250, 250}, CleanseCase{"punch", 250, 250}));

struct PowerCase {
  // Points at a static flag of the enemy. The test sets it and doesn't put it back, relying on the
  // fixture's reset.
  bool* flag;
  bool schedulesFlight;
};

class ZhovrakPowerHitTest : public ZhovrakHitTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(ZhovrakPowerHitTest, HoldingPowersKeepHimInPlaceAfterAHit) {
  Start();
  *GetParam().flag = true;
  zh->PauseRunning("punch");
  EXPECT_FALSE(Walking());
  EXPECT_EQ(zh->IsInvoking("RunRapidly"), GetParam().schedulesFlight);
}

// The first four flags keep RunRapidly from being scheduled; with the last two he stops but the
// flight is still pending.
INSTANTIATE_TEST_SUITE_P(
    Powers, ZhovrakPowerHitTest,
    ::testing::Values(PowerCase{&Zhovrak::isLiani, false}, PowerCase{&Zhovrak::isLightning, false},
                      PowerCase{&Zhovrak::isWeb, false}, PowerCase{&Zhovrak::isFrozen, false},
                      PowerCase{&Zhovrak::isRocket, true}, PowerCase{&Zhovrak::isNapaln, true}));

TEST_F(ZhovrakHitTest, DuelAndDeathIgnoreHitsExceptTheCount) {
  Start();
  MainGame::isBlue = true;
  zh->PauseRunning("punch");
  zh->PauseRunning("punch");
  EXPECT_EQ(Zhovrak::punchCount, 2);
  EXPECT_TRUE(Walking());
  EXPECT_EQ(Clip(), "walk_0");
  // Cleared before he dies, so what follows is ignored because of isAlive and not because of the
  // duel.
  MainGame::isBlue = false;

  zh->StopRunning();
  EXPECT_FALSE(Zhovrak::isAlive);
  EXPECT_FALSE(Walking());
  zh->PauseRunning("punch");
  zh->RunRapidly();
  zh->StartRunning();
  // Death is stricter than the duel: even the count stays where it was.
  EXPECT_EQ(Zhovrak::punchCount, 2);
  EXPECT_FALSE(Walking());
  EXPECT_FALSE(zh->IsInvoking("RunRapidly"));
  EXPECT_FALSE(zh->IsInvoking("StartRunning"));
}

TEST_F(ZhovrakHitTest, ARestartWhileWalkingKeepsOneWalk) {
  Start();
  zh->StartRunning();
  RunFor(1.0);
  // Two walks would have covered twice the ground.
  EXPECT_LE(X(), 1e-9);
  // He starts at -5, so one second of a single walk covers 3.5 to 5 units. The lower bound also
  // catches a restart that stops him.
  EXPECT_GE(X(), -1.5);
}

}  // namespace
}  // namespace zh::test
