#include <set>

#include "enemy/enemy_fixture.h"

namespace zh::test {
namespace {

class ZhovrakWalkTest : public EnemyTest {};

TEST_F(ZhovrakWalkTest, EveryActivationStartsOnLineZeroAtTheLeftBorderFacingRight) {
  Zhovrak::currentLine = 2;
  Start();
  auto expectFreshStart = [&] {
    EXPECT_TRUE(Zhovrak::isAlive);
    EXPECT_EQ(Zhovrak::currentLine, 0);
    EXPECT_EQ(zh->direction, Direction::RIGHT);
    EXPECT_EQ(zhObj->localScale, (Vec3{1, 1, 1}));
    EXPECT_DOUBLE_EQ(X(), -5);
    EXPECT_DOUBLE_EQ(Y(), -1);
    EXPECT_DOUBLE_EQ(zhObj->Position().z, -1.8);
    EXPECT_EQ(body->sortingOrder, 10);
    EXPECT_EQ(headObj->GetComponent<Sprite>()->sortingOrder, 11);
    EXPECT_EQ(headObj->GetComponent<Sprite>()->sprite, "head_0");
    EXPECT_EQ(Clip(), "walk_0");
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(headObj->activeSelf());
    EXPECT_TRUE(Walking());
  };
  expectFreshStart();

  // Walk into a later line and pose, then switch off and on as a restart does.
  RunFor(30);
  zh->PauseRunning("punch");
  zhObj->SetActive(false);
  EXPECT_FALSE(zh->IsInvoking("RunRapidly"));
  zhObj->SetActive(true);
  expectFreshStart();
}

TEST_F(ZhovrakWalkTest, StepsBySpeedEveryTenthOfASecond) {
  Start();
  // Each step moves x by one speed; the latest step may still be under way.
  for (int step = 1; step <= 8; ++step) {
    RunFor(0.1);
    // X starts at -5, so this is the distance counted in steps. After 0.3 s, for example, it lies
    // between 2 and 3: two steps finished, the third on its way or done.
    const double steps = (X() + 5) / kSpeed;
    EXPECT_GE(steps, step - 1.0);
    EXPECT_LE(steps, step + 1e-9);
  }
  // Once walking, each finished step has added exactly one speed.
  RunFor(0.2);
  auto settled = [&] {
    while (scene->tweens().IsTweening(*zhObj)) engine.Frame();
    return X();
  };
  // Both readings are taken with no tween running, so their difference is one full step and not
  // part of one.
  const double before = settled();
  engine.Frame();  // the next step starts
  EXPECT_NEAR(settled() - before, kSpeed, 1e-9);
  EXPECT_DOUBLE_EQ(Y(), -1);
  EXPECT_EQ(zh->direction, Direction::RIGHT);
}

TEST_F(ZhovrakWalkTest, TurnsOnlyAtBordersOntoANewLinesBorderFacingInwards) {
  Start();
  int turns = 0;
  Direction last = zh->direction;
  int lastLine = Zhovrak::currentLine;
  double lastX = X();
  for (int f = 0; f < 60 * 60; ++f) {
    engine.Frame();
    if (zh->direction == last) {
      // On frames without a turn only the memory moves on; at a turn these still hold the line and
      // x he left.
      lastLine = Zhovrak::currentLine;
      lastX = X();
      continue;
    }
    ++turns;
    const RunningLines& before = zh->runningLines[lastLine];
    const RunningLines& now = zh->runningLines[Zhovrak::currentLine];
    const float s = now.scale;
    if (zh->direction == Direction::LEFT) {
      // lastX is from the frame before the turn, when the last step could still be under way,
      // hence the allowance of one speed.
      EXPECT_GE(lastX + kSpeed, before.rightBorder.x) << "turned away from the right border";
      // Facing left is the same picture mirrored by a negative x scale, while y keeps the line's
      // scale.
      EXPECT_EQ(zhObj->localScale, (Vec3{-s, s, 1}));
    } else {
      EXPECT_LE(lastX - kSpeed, before.leftBorder.x) << "turned away from the left border";
      EXPECT_EQ(zhObj->localScale, (Vec3{s, s, 1}));
    }
    const Vec2 border = zh->direction == Direction::LEFT ? now.rightBorder : now.leftBorder;
    EXPECT_DOUBLE_EQ(Y(), border.y);
    EXPECT_NEAR(X(), border.x, 2 * kSpeed + 1.0);
    EXPECT_EQ(body->sortingOrder, now.index);
    EXPECT_EQ(headObj->GetComponent<Sprite>()->sortingOrder, now.index + 1);
    last = zh->direction;
    lastLine = Zhovrak::currentLine;
    lastX = X();
  }
  EXPECT_GT(turns, 10);
}

// The lines' ends differ by a unit: a step taken from the old line's x after a turn slides him
// along the new line at three times his pace, or past its end.
TEST_F(ZhovrakWalkTest, TheFirstStepAfterATurnStartsFromTheNewBorder) {
  Start();
  const double perFrame = kSpeed / 6;  // 0.1 s steps, 60 frames a second
  int turnsOntoAnotherLine = 0;
  Direction last = zh->direction;
  int lastLine = Zhovrak::currentLine;
  double lastX = X();
  for (int f = 0; f < 60 * 60; ++f) {
    engine.Frame();
    const RunningLines& now = zh->runningLines[Zhovrak::currentLine];
    if (zh->direction != last) {
      const double border = zh->direction == Direction::LEFT ? now.rightBorder.x : now.leftBorder.x;
      // The turn and the first part of the new step can fall in one frame, so he may already be
      // one frame's travel from the border.
      EXPECT_NEAR(X(), border, perFrame + 1e-9) << "frame " << f;
      if (Zhovrak::currentLine != lastLine) ++turnsOntoAnotherLine;
    } else {
      ASSERT_LE(std::abs(X() - lastX), perFrame + 1e-9) << "frame " << f << " line " << Zhovrak::currentLine;
      EXPECT_GE(X(), now.leftBorder.x - kSpeed - 1e-9);
      EXPECT_LE(X(), now.rightBorder.x + kSpeed + 1e-9);
    }
    last = zh->direction;
    lastLine = Zhovrak::currentLine;
    lastX = X();
  }
  EXPECT_GT(turnsOntoAnotherLine, 3);
}

struct LineCase {
  int role;
  bool mayUseLineTwo;
};

class ZhovrakLineDrawTest : public EnemyTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ZhovrakLineDrawTest, CostumeTwoNeverWalksOnLineTwo) {
  Zhovrak::currentRole = GetParam().role;
  Start();
  std::set<int> seen;
  for (int f = 0; f < 60 * 120; ++f) {
    engine.Frame();
    seen.insert(Zhovrak::currentLine);
  }
  EXPECT_TRUE(seen.count(0));
  EXPECT_TRUE(seen.count(1));
  EXPECT_EQ(seen.count(2) == 1, GetParam().mayUseLineTwo);
}

INSTANTIATE_TEST_SUITE_P(Costumes, ZhovrakLineDrawTest,
                         ::testing::Values(LineCase{0, true}, LineCase{1, true}, LineCase{2, false},
                                           // out of range reads as the last costume
                                           LineCase{5, false}));

TEST_F(ZhovrakWalkTest, OutOfRangeCostumeIsClampedWhereItIndexesAndLeftAsItIs) {
  Zhovrak::currentRole = 5;
  // Costume 5 is clamped to each list's own end: index 0 here, index 2 for the head and hit
  // pictures.
  zh->walk_anim = {"walk_0"};  // shorter than the costume count
  Start();
  EXPECT_EQ(Clip(), "walk_0");
  EXPECT_EQ(headObj->GetComponent<Sprite>()->sprite, "head_2");
  zh->PauseRunning("punch");
  EXPECT_EQ(Clip(), "hit_2");
  EXPECT_EQ(Zhovrak::currentRole, 5);

  Zhovrak::currentRole = -3;
  zh->PauseRunning("punch");
  EXPECT_EQ(Clip(), "hit_0");
  EXPECT_EQ(Zhovrak::currentRole, -3);
}

TEST_F(ZhovrakWalkTest, OutOfRangeLineIsReadAsTheNearestLine) {
  Start();
  // Set after Start, which would put it back to 0. The value is clamped only where it is read, so
  // 7 is still there afterwards.
  Zhovrak::currentLine = 7;  // as a script could set it
  RunFor(0.5);
  EXPECT_TRUE(Walking());
  EXPECT_EQ(Zhovrak::currentLine, 7);
}

TEST_F(ZhovrakWalkTest, SceneWithoutLinesLogsAndStandsStill) {
  zh->runningLines.clear();
  Start();
  RunFor(1);
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(Log::Contains("no running lines"));
}

TEST_F(ZhovrakWalkTest, CostumePropsFollowTheCostumeAndTheLineOrder) {
  SceneObject* duck = Prop("duck", false);
  SceneObject* far3 = Prop("boat3_far", false);
  SceneObject* near3 = Prop("boat3_near", false);
  zh->duck = RefTo(duck->GetComponent<Sprite>());
  zh->boat3_far = RefTo(far3->GetComponent<Sprite>());
  zh->boat3_near = RefTo(near3->GetComponent<Sprite>());

  Zhovrak::currentRole = 2;
  Start();
  EXPECT_FALSE(duck->activeSelf());
  EXPECT_TRUE(far3->activeSelf());
  EXPECT_TRUE(near3->activeSelf());
  EXPECT_EQ(far3->GetComponent<Sprite>()->sortingOrder, 11 - 2);
  EXPECT_EQ(near3->GetComponent<Sprite>()->sortingOrder, 11);
}

}  // namespace
}  // namespace zh::test
