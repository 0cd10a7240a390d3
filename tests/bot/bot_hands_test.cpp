// The bot's finger: a person's reaction and tap rate, a little aiming error, the same game for the
// same seed, a tilt at a hand's pace, and a finger that lifts when the person takes over.
#include "bot/bot_hands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"

namespace zh {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Touch {
  InputEvent::Kind kind;
  double at;
  Vec2 where;
};

// Runs the hands frame by frame; each frame a tap is asked for whenever the finger is free, as an
// eager player would. Returns every event the engine's input got, with the frame it came in.
struct Drive {
  Engine engine;
  BotHands hands;
  std::vector<Touch> touches;
  std::vector<double> decided;  // when each touch was decided

  explicit Drive(uint64_t seed) : hands(seed) {}

  void Run(double seconds, Vec2 aim, bool drags = false) {
    for (double now = 0; now < seconds; now += kFrame) {
      if (!hands.Busy()) {
        decided.push_back(now);
        double at = hands.EarliestTouch(now);
        if (drags)
          hands.Drag(aim, {aim.x + 200, aim.y - 150}, 0.3, at);
        else
          hands.Tap(aim, at);
      }
      hands.Act(engine, now, kFrame);
      for (const InputEvent& e : engine.input().queue()) touches.push_back({e.kind, now, e.screen});
      engine.input().queue().clear();
    }
  }
  std::vector<double> Downs() const {
    std::vector<double> out;
    for (const Touch& t : touches)
      if (t.kind == InputEvent::Kind::POINTER_DOWN) out.push_back(t.at);
    return out;
  }
};

TEST(BotHands, TouchesComeAReactionAfterTheDecisionAndAtMostFiveASecond) {
  for (bool drags : {false, true}) {
    Drive d(7);
    d.Run(60, {400, 300}, drags);
    std::vector<double> downs = d.Downs();
    ASSERT_GT(downs.size(), 20u);
    ASSERT_LE(downs.size(), d.decided.size());
    for (size_t i = 0; i < downs.size(); ++i) {
      EXPECT_GE(downs[i] - d.decided[i], BotHands::kMinReaction - 1e-9) << "touch " << i;
      if (i > 0) {
        EXPECT_GE(downs[i] - downs[i - 1], BotHands::kMinTouchGap - 1e-9) << "touch " << i;
      }
    }
    // Every second holds at most five touches, wherever the second starts.
    for (size_t i = 0; i + 5 < downs.size(); ++i) EXPECT_GE(downs[i + 5] - downs[i], 1.0 - 1e-9);
    // Reactions vary, as a person's do, and are not all at the floor.
    double sum = 0;
    for (size_t i = 0; i < downs.size(); ++i) sum += downs[i] - d.decided[i];
    EXPECT_GT(sum / downs.size(), BotHands::kMinReaction + 0.03);
  }
}

TEST(BotHands, EveryPressIsLiftedAndATapStaysPut) {
  Drive d(3);
  d.Run(20, {640, 360});
  int held = 0;
  Vec2 pressed;
  for (const Touch& t : d.touches) {
    if (t.kind == InputEvent::Kind::POINTER_DOWN) {
      EXPECT_EQ(held, 0) << "a second finger came down before the first lifted";
      held++;
      pressed = t.where;
    }
    if (t.kind == InputEvent::Kind::POINTER_UP) {
      EXPECT_EQ(held, 1);
      held--;
      EXPECT_DOUBLE_EQ(t.where.x, pressed.x);
      EXPECT_DOUBLE_EQ(t.where.y, pressed.y);
    }
    EXPECT_NE(t.kind, InputEvent::Kind::POINTER_MOVE) << "a tap does not wander";
  }
  EXPECT_EQ(held, 0);
}

TEST(BotHands, AimIsALittleOffAndTheSameForTheSameSeed) {
  Drive a(11), b(11), c(12);
  const Vec2 aim{640, 360};
  a.Run(30, aim);
  b.Run(30, aim);
  c.Run(30, aim);
  ASSERT_EQ(a.touches.size(), b.touches.size());
  for (size_t i = 0; i < a.touches.size(); ++i) {
    EXPECT_EQ(a.touches[i].at, b.touches[i].at);
    EXPECT_EQ(a.touches[i].where.x, b.touches[i].where.x);
  }
  bool differs = a.touches.size() != c.touches.size();
  for (size_t i = 0; !differs && i < a.touches.size(); ++i)
    differs = a.touches[i].where.x != c.touches[i].where.x;
  EXPECT_TRUE(differs) << "another seed plays the same taps";
  // 72 pixels a unit here: the spread is a few pixels, never far off the aim.
  const double limit = 2.5 * BotHands::kAimSpread * 72 + 1e-9;
  double off = 0;
  int n = 0;
  for (const Touch& t : a.touches) {
    if (t.kind != InputEvent::Kind::POINTER_DOWN) continue;
    double dx = t.where.x - aim.x, dy = t.where.y - aim.y;
    EXPECT_LE(std::abs(dx), limit);
    EXPECT_LE(std::abs(dy), limit);
    off += std::hypot(dx, dy);
    n++;
  }
  EXPECT_GT(off / n, 1.0) << "every tap lands exactly on its aim";
}

TEST(BotHands, ADragMovesTheFingerFromTheIconToTheMarkAndLiftsThere) {
  Engine engine;
  BotHands hands(5);
  const Vec2 from{100, 600}, to{700, 200};
  double at = hands.EarliestTouch(0);
  hands.Drag(from, to, 0.3, at);
  std::vector<InputEvent> seen;
  for (double now = 0; now < 2; now += kFrame) {
    hands.Act(engine, now, kFrame);
    for (auto& e : engine.input().queue()) seen.push_back(e);
    engine.input().queue().clear();
  }
  ASSERT_GE(seen.size(), 10u);
  EXPECT_EQ(seen.front().kind, InputEvent::Kind::POINTER_DOWN);
  EXPECT_EQ(seen.back().kind, InputEvent::Kind::POINTER_UP);
  EXPECT_NEAR(seen.front().screen.x, from.x, 20);
  EXPECT_NEAR(seen.back().screen.x, to.x, 20);
  EXPECT_NEAR(seen.back().screen.y, to.y, 20);
  // The finger travels on the glass: moves in between, each no further on than the next.
  for (size_t i = 2; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, InputEvent::Kind::POINTER_MOVE);
    EXPECT_GE(seen[i].screen.x, seen[i - 1].screen.x - 1e-9);
  }
}

TEST(BotHands, TheTiltFollowsAtAHandsPace) {
  Engine engine;
  BotHands hands(1);
  hands.TiltTowards(1);
  double last = 0;
  for (int f = 0; f < 60; ++f) {
    hands.Act(engine, f * kFrame, kFrame);
    EXPECT_LE(engine.input().tilt - last, kFrame / BotHands::kTiltRamp + 1e-9);
    last = engine.input().tilt;
  }
  EXPECT_DOUBLE_EQ(engine.input().tilt, 1);
  hands.TiltTowards(-5);  // past the phone's reach
  for (int f = 0; f < 120; ++f) hands.Act(engine, 1 + f * kFrame, kFrame);
  EXPECT_DOUBLE_EQ(engine.input().tilt, -1);
}

TEST(BotHands, LettingGoLiftsAHeldFingerBeforeWhatThePersonDoes) {
  Engine engine;
  BotHands hands(2);
  hands.Drag({100, 600}, {700, 200}, 1.0, hands.EarliestTouch(0));
  // A reaction at most 0.6 s, then the finger is down for a second: at 0.8 s it is on the glass.
  double now = 0;
  for (; now < 0.8; now += kFrame) hands.Act(engine, now, kFrame);
  engine.input().queue().clear();
  // The person's press is already waiting when the bot lets go.
  engine.input().PointerDown(50, 50);
  hands.Let(engine);
  ASSERT_EQ(engine.input().queue().size(), 2u);
  EXPECT_EQ(engine.input().queue().front().kind, InputEvent::Kind::POINTER_UP);
  EXPECT_EQ(engine.input().queue().back().kind, InputEvent::Kind::POINTER_DOWN);
  EXPECT_FALSE(hands.Busy());
  engine.input().queue().clear();
  hands.Act(engine, now + 5, kFrame);
  EXPECT_TRUE(engine.input().queue().empty()) << "nothing more is done after letting go";
}

}  // namespace
}  // namespace zh
