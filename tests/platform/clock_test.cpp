// The pause holds the time scale at 1e-9; durations scaled by it must still
// end after the same real time.
#include "platform/probe.h"

namespace zh::test {
namespace {

class ClockTest : public EngineTest {};

TEST_F(ClockTest, DurationsScaledByATinyTimeScaleFinishInRealTime) {
  Probe* p = AddProbe("P", "p");
  Scene& s = Start();
  engine.clock().time = 600;  // ten minutes into a session
  const double scale = 1e-9;
  engine.SetTimeScale(scale);
  bool tweenDone = false;
  s.tweens().MoveTo(p->object(), {5, 0, 0}, AXIS_X,
                    {.time = 0.5 * scale, .delay = 0.25 * scale, .onComplete = [&] { tweenDone = true; }});
  p->Invoke("A", 0.5 * scale);
  p->StartRoutine("Steps");  // waits 0.5 game seconds: far beyond this test
  Trace().clear();
  Frames(27);
  EXPECT_FALSE(tweenDone);
  EXPECT_TRUE(TraceOf("p.A").empty());
  Frames(6);  // 0.55 s real
  EXPECT_TRUE(TraceOf("p.A").size() == 1u);
  Frames(15);  // 0.80 s real
  EXPECT_TRUE(tweenDone);
  EXPECT_EQ(p->object().localPosition.x, 5);
  EXPECT_TRUE(TraceOf("p.step").empty());
  EXPECT_NEAR(engine.deltaTime(), scale / 60, 1e-20);
}

TEST_F(ClockTest, WorkStartedInTheFrameThatFreezesTimeRunsAtTheFrozenScale) {
  Probe* p = AddProbe("P", "p");
  Scene& s = Start();
  const double scale = 1e-9;
  bool tweenDone = false, frozen = false;
  // As the pause does: freeze the clock, then time things by it, all inside one frame.
  p->onUpdate = [&](Probe& self) {
    if (std::exchange(frozen, true)) return;
    engine.SetTimeScale(scale);
    self.Invoke("A", 0.2 * scale);
    s.tweens().MoveTo(self.object(), {5, 0, 0}, AXIS_X,
                      {.time = 0.35 * scale, .ease = ease::Linear, .onComplete = [&] { tweenDone = true; }});
  };
  Frames(1);
  EXPECT_NEAR(p->object().localPosition.x, 5.0 / 21, 1e-6) << "one real frame of 0.35 s";
  EXPECT_TRUE(TraceOf("p.A").empty());
  Frames(10);
  EXPECT_TRUE(TraceOf("p.A").empty());
  Frames(3);  // 0.2 s of real time after it was asked for
  EXPECT_FALSE(TraceOf("p.A").empty());
  EXPECT_FALSE(tweenDone);
  Frames(8);
  EXPECT_TRUE(tweenDone);
}

TEST_F(ClockTest, AFrameIsCappedAndGameTimeFollowsTheScale) {
  Start();
  engine.SetTimeScale(0.5);
  engine.Frame(1.0);  // a long stall counts as at most 0.1 s
  EXPECT_NEAR(engine.clock().realDelta, 0.1, 1e-12);
  EXPECT_NEAR(engine.deltaTime(), 0.05, 1e-12);
  EXPECT_NEAR(engine.time(), 0.05, 1e-12);
}

}  // namespace
}  // namespace zh::test
