/*
 * Drives a probe's named routines frame by frame and checks which steps have reached the trace. A
 * test adds a probe, calls Start, then mixes StartRoutine with Frames and reads TraceOf or the
 * probe's count. Sixty frames make one game second, so a wait is checked by counting frames.
 */
#include "platform/probe.h"
#include "platform/routine_scheduler.h"

namespace zh::test {
namespace {

class RoutinesTest : public EngineTest {};

TEST_F(RoutinesTest, FirstStepRunsInsideTheStartCallThenWaitsInGameTime) {
  Probe* p = AddProbe("P", "p");
  Start();
  ASSERT_TRUE(p->StartRoutine("Steps"));
  EXPECT_EQ(TraceOf("p.step"), (std::vector<std::string>{"p.step0"}));
  EXPECT_TRUE(p->IsRoutineRunning("Steps"));
  // The first wait must end within frames 29 to 32, since one step is traced after 28 frames and
  // two after 32.
  Frames(28);
  EXPECT_EQ(TraceOf("p.step").size(), 1u);
  Frames(4);
  EXPECT_EQ(TraceOf("p.step").size(), 2u);
  Frames(32);
  EXPECT_EQ(TraceOf("p.step").size(), 3u);
  EXPECT_FALSE(p->IsRoutineRunning("Steps"));
}

TEST_F(RoutinesTest, ATenthOfASecondIsSixFramesEveryTimeNotSometimesSeven) {
  Probe* p = AddProbe("P", "p");
  Start();
  Frames(37);  // start at an odd game time, where rounding bites
  ASSERT_TRUE(p->StartRoutine("Tenths"));
  // The start itself counts one, so count is 2 after 6 frames and 301 after 1800. One wait of
  // seven frames fails at that step.
  for (int step = 1; step <= 300; ++step) {
    Frames(6);
    ASSERT_EQ(p->count, step + 1) << "step " << step << " came late";
  }
}

TEST_F(RoutinesTest, DeactivationStopsEveryRoutineButNotTimedCalls) {
  SceneObject* parent = Build().CreateObject("Parent");
  Probe* p = AddProbe("Child", "p", parent);
  Start();
  p->StartRoutine("Steps");
  p->StartRoutine("EveryFrame");
  p->Invoke("A", 0.2);
  parent->SetActive(false);  // the child goes inactive with its parent
  EXPECT_FALSE(p->IsRoutineRunning("Steps"));
  EXPECT_FALSE(p->IsRoutineRunning("EveryFrame"));
  EXPECT_TRUE(p->IsInvoking("A"));
  // The first steps ran inside StartRoutine, so their names are dropped here. The timed call falls
  // due after 12 of the 70 frames.
  Trace().clear();
  Frames(70);
  EXPECT_TRUE(TraceOf("p.step").empty());
  EXPECT_TRUE(TraceOf("p.frame").empty());
  EXPECT_EQ(TraceOf("p.A").size(), 1u);
  // Nor do they come back on reactivation.
  parent->SetActive(true);
  Frames(40);
  EXPECT_TRUE(TraceOf("p.step").empty());
  // An inactive object starts none.
  parent->SetActive(false);
  // Either answer passes: a refused start, or one that leaves nothing running.
  EXPECT_FALSE(p->StartRoutine("EveryFrame") && p->IsRoutineRunning("EveryFrame"));
}

TEST_F(RoutinesTest, StopByNameStopsOnlyThatRoutine) {
  Probe* p = AddProbe("P", "p");
  Start();
  p->StartRoutine("Steps");
  p->StartRoutine("EveryFrame");
  p->StopRoutine("EveryFrame");
  EXPECT_TRUE(p->IsRoutineRunning("Steps"));
  Trace().clear();
  Frames(65);
  EXPECT_TRUE(TraceOf("p.frame").empty());
  EXPECT_EQ(TraceOf("p.step").size(), 2u);
  EXPECT_FALSE(p->StartRoutine("NoSuchRoutine"));
  EXPECT_TRUE(Log::Contains("NoSuchRoutine"));
}

TEST_F(RoutinesTest, WaitZeroStartedDuringUpdateResumesOnTheNextFrameOnly) {
  Probe* p = AddProbe("P", "p");
  bool started = false;
  p->onUpdate = [&](Probe& self) {
    if (!started) started = self.StartRoutine("EveryFrame");
  };
  Start();
  Frames(1);
  // A second resume within the starting frame would make this 2.
  EXPECT_EQ(TraceOf("p.frame").size(), 1u);
  Frames(3);
  EXPECT_EQ(TraceOf("p.frame").size(), 4u);
}

TEST_F(RoutinesTest, RoutinesStartedAndStoppedFromInsideAStep) {
  // Many starts inside a step move the scheduler's storage while the step runs.
  Probe* p = AddProbe("P", "p");
  Start();
  p->StartRoutine("Spawner");
  EXPECT_EQ(TraceOf("p.step0").size(), 100u);
  Frames(1);
  EXPECT_EQ(TraceOf("p.step0").size(), 200u);
  EXPECT_EQ(TraceOf("p.spawnerEnd").size(), 1u);
  EXPECT_FALSE(p->IsRoutineRunning("Steps"));
  EXPECT_FALSE(p->IsRoutineRunning("Spawner"));
  Frames(40);
  EXPECT_TRUE(TraceOf("p.step1").empty());
  // Ended and stopped routines must both leave the scheduler, not just fall silent.
  EXPECT_EQ(engine.scene()->routines().Size(), 0u);
}

}  // namespace
}  // namespace zh::test
