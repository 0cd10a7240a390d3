// One frame runs: input and gestures, Update, routines due, timed calls due,
// tweens, deferred destroys.
#include "platform/probe.h"

namespace zh::test {
namespace {

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, EachMechanismRunsInItsPlace) {
  Probe* p = AddProbe("P", "p");
  Probe* doomed = AddProbe("Doomed", "doomed");
  Scene& s = Start();
  engine.gestures().Add(GestureKind::TOUCH_START, [](const GestureEvent&) { Note("gesture"); });
  p->StartRoutine("EveryFrame");  // its next step is due next frame
  p->Invoke("A", 0);
  s.tweens().Value(p->object(), 0, 1, {.time = 10, .onUpdate = [](double) { Note("tween"); }});
  s.Destroy(&doomed->object());
  engine.input().PointerDown(10, 10);
  Trace().clear();
  Frames(1);
  std::vector<std::string> order;
  for (auto& e : Trace())
    if (e != "doomed.Update" && (order.empty() || order.back() != e)) order.push_back(e);
  EXPECT_EQ(order,
            (std::vector<std::string>{"gesture", "p.Update", "p.frame", "p.A", "tween", "doomed.OnDisable"}));
}

TEST_F(FrameOrderTest, ComponentsMadeDuringAFrameUpdateFromTheNext) {
  Probe* p = AddProbe("P", "p");
  bool made = false;
  p->onUpdate = [&](Probe& self) {
    if (made) return;
    made = true;
    SceneObject* o = self.scene().CreateObject("Late");
    o->AddComponent<Probe>()->tag = "late";
  };
  Start();
  Frames(1);
  EXPECT_EQ(TraceOf("p.OnEnable").size(), 2u);  // the new one started at once
  EXPECT_TRUE(TraceOf("late.").empty());
  Frames(1);
  EXPECT_EQ(TraceOf("late.Update").size(), 1u);
}

}  // namespace
}  // namespace zh::test
