/*
 * Checks the duel against the blue double: the timing of his blows, the heroine's life and gauge,
 * the loss, the win that stops him, and the screen layout. Each test builds a FightFixture, runs
 * the opening with Start and then calls BeginDuel, from which the times are counted.
 * UntilNextPunch detects a blow by watching lifeTamsa change.
 */
#include <gtest/gtest.h>

#include "fight/fight_fixture.h"

namespace zh::test {
namespace {

// Frames until the heroine's life drops below its current value; returns the seconds waited.
double UntilNextPunch(FightFixture& f, double limit = 2) {
  float before = f.duel->lifeTamsa;
  double waited = 0;
  // The limit ends the wait when no blow comes, so a stopped duel fails the caller's checks
  // instead of looping for ever.
  while (f.duel->lifeTamsa == before && waited < limit) {
    f.engine->Frame();
    waited += 1.0 / 60;
  }
  return waited;
}

TEST(BlueZhovrakDuel, PunchesUntilTheHeroineLosesByCostume) {
  // A blow takes 5, or 10 in costume 2, so a life of 100 lasts 20 or 10 blows.
  struct Case {
    int role, punches;
  } cases[] = {{0, 20}, {1, 20}, {2, 10}};
  for (const Case& c : cases) {
    FightFixture f;
    f.Start();
    // Set between the fixture, whose constructor resets statics, and BeginDuel, which picks the
    // hat and hand.
    Zhovrak::currentRole = c.role;
    f.BeginDuel();
    EXPECT_FLOAT_EQ(f.duel->lifeTamsa, 100);
    EXPECT_TRUE(f.duel->hats[c.role]->activeSelf());
    EXPECT_EQ(f.duel->rightDubHand->object().activeSelf(), c.role == 2);

    for (int n = 1; n <= c.punches; ++n) {
      UntilNextPunch(f);
      EXPECT_EQ(f.duel->lifeTamsa == 0, n == c.punches) << "costume " << c.role << " punch " << n;
    }
    // The loss is declared with the next swing, 1.3 s after the last blow.
    f.Run(1.25);
    EXPECT_FALSE(FightFixture::Shown(f.lose)) << "costume " << c.role;
    f.Run(0.1);
    EXPECT_TRUE(FightFixture::Shown(f.lose)) << "costume " << c.role;
    EXPECT_TRUE(f.blue->activeSelf());
    f.Run(1.0);
    EXPECT_FALSE(f.blue->activeSelf());
    EXPECT_FLOAT_EQ(f.duel->lifeTamsa, 0);
    EXPECT_FALSE(FightFixture::Shown(f.win));
  }
}

TEST(BlueZhovrakDuel, FirstBlowLandsAfterTheSwingAndDrawsTheGauge) {
  FightFixture f;
  f.Start();
  f.BeginDuel();
  double t = UntilNextPunch(f);
  EXPECT_NEAR(t, 0.2, 1.5 / 60);
  EXPECT_FLOAT_EQ(f.duel->lifeTamsa, 95);
  f.Run(0.35);
  // 95 of 100 on a gauge from -3 to 1 ends at 0.8.
  EXPECT_NEAR(f.lifebarTamsa->finish->Position().x, -3 + 4 * 0.95, 1e-4);
  t = UntilNextPunch(f);
  EXPECT_NEAR(t + 0.35, 1.5, 1.5 / 60);
}

TEST(BlueZhovrakDuel, StartRefillsZhovraksLifeAndTheHeroinesGauge) {
  FightFixture f;
  f.Start();
  f.mg->life = 20;
  // A lost duel left her gauge empty; the restart does not reactivate the gauge.
  f.lifebarTamsa->SetLife(0);
  f.Run(0.4);
  ASSERT_NEAR(f.lifebarTamsa->finish->Position().x, -3, 1e-6);
  f.BeginDuel();
  EXPECT_FLOAT_EQ(f.mg->life, 100);
  // No frame has run since BeginDuel, so the refill is set at once and not animated.
  EXPECT_NEAR(f.lifebarTamsa->finish->Position().x, 1, 1e-6);
  EXPECT_NEAR(f.lifebarTamsa->middle->localScale.x, 2, 1e-6);
}

TEST(BlueZhovrakDuel, WinDuringAPendingPunchCancelsIt) {
  FightFixture f;
  f.Start();
  f.BeginDuel();
  UntilNextPunch(f);  // first blow: 95
  f.Run(1.35);        // the second swing has started; its blow is due in 0.2 s
  ASSERT_TRUE(f.duel->IsInvoking("Punch"));
  f.mg->SetLife(-100);
  EXPECT_TRUE(FightFixture::Shown(f.win));
  EXPECT_FALSE(f.blue->activeSelf());
  // Long enough for the pending blow and another whole 1.5 s swing to show up if either survived.
  f.Run(2);
  EXPECT_FLOAT_EQ(f.duel->lifeTamsa, 95);
  EXPECT_FALSE(FightFixture::Shown(f.lose));
  EXPECT_FALSE(f.duel->IsRoutineRunning("Fight"));
}

TEST(BlueZhovrakDuel, DuelLayoutMovesTheStripAndGaugeAndHidesTheShelf) {
  FightFixture f;
  f.Start();
  ASSERT_TRUE(f.shelf->activeSelf());
  f.BeginDuel();
  EXPECT_FALSE(f.shelf->activeSelf());
  f.Run(0.5);
  EXPECT_NEAR(f.strip->localPosition.y, -2.5, 1e-6);
  EXPECT_NEAR(f.lifebarTamsa->object().localPosition.y, -6, 1e-6) << "the gauge waits 0.5 s";
  f.Run(0.55);
  EXPECT_NEAR(f.lifebarTamsa->object().localPosition.y, -4.3, 1e-6);
}

}  // namespace
}  // namespace zh::test
