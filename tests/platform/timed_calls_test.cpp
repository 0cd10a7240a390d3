/*
 * Schedules methods by name with a delay and steps the engine frame by frame to see when they run.
 * Probes leave their calls in a shared trace, or in their own count, and the checks read those
 * after each run of frames. The trace is not emptied within a test, so later checks count earlier
 * calls too.
 */
#include "platform/timed_calls.h"

#include "platform/probe.h"

namespace zh::test {
namespace {

class TimedCallsTest : public EngineTest {};

TEST_F(TimedCallsTest, RunInDueOrderWithTiesInScheduleOrder) {
  Probe* p = AddProbe("P", "p");
  Start();
  p->Invoke("C", 0.5);
  p->Invoke("B", 0.2);
  p->Invoke("A", 0.2);  // same due time as B, scheduled later
  p->Invoke("A", 0.05);
  // Two frames are about 0.033 s, still short of the earliest delay of 0.05 s.
  Frames(2);
  EXPECT_TRUE(TraceOf("p.A").empty());
  Frames(40);
  std::vector<std::string> calls;
  for (auto& s : Trace())
    if (s != "p.Update" && s != "p.OnEnable") calls.push_back(s);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.A", "p.B", "p.A", "p.C"}));
}

TEST_F(TimedCallsTest, CancelByNameLeavesTheOthersAndCancelAllClearsEverything) {
  Probe* p = AddProbe("P", "p");
  Probe* q = AddProbe("Q", "q");
  Start();
  p->Invoke("A", 0.1);
  p->Invoke("A", 0.2);
  p->Invoke("B", 0.1);
  q->Invoke("A", 0.1);
  p->CancelInvoke("A");
  EXPECT_FALSE(p->IsInvoking("A"));
  EXPECT_TRUE(p->IsInvoking("B"));
  EXPECT_TRUE(q->IsInvoking("A"));  // another component's call of the same name
  Frames(20);
  EXPECT_TRUE(TraceOf("p.A").empty());
  EXPECT_EQ(TraceOf("p.B").size(), 1u);
  EXPECT_EQ(TraceOf("q.A").size(), 1u);
  EXPECT_FALSE(p->IsInvoking("B"));

  p->Invoke("A", 0.1);
  p->Invoke("B", 0.3);
  p->CancelInvoke();
  EXPECT_FALSE(p->IsInvoking("A"));
  EXPECT_FALSE(p->IsInvoking("B"));
  Frames(30);
  EXPECT_TRUE(TraceOf("p.A").empty());
  // The one entry is from the first half of the test; the cancelled call added none.
  EXPECT_EQ(TraceOf("p.B").size(), 1u);
}

TEST_F(TimedCallsTest, ACallMadeWhileCallsRunWaitsForTheNextFrame) {
  Probe* p = AddProbe("P", "p");
  Start();
  p->Invoke("Again", 0);
  Frames(5);
  // One run a frame: if a zero-delay call made during the pass ran in that same pass, the count
  // would pass five.
  EXPECT_EQ(p->count, 5);
  p->CancelInvoke("Again");
  Frames(3);
  EXPECT_EQ(p->count, 5);
}

TEST_F(TimedCallsTest, AnUnknownMethodIsLoggedAndNothingElseHappens) {
  Probe* p = AddProbe("P", "p");
  Start();
  p->Invoke("NoSuchMethod", 0);
  Frames(2);
  EXPECT_TRUE(Log::Contains("NoSuchMethod"));
}

}  // namespace
}  // namespace zh::test
