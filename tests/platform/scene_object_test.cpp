/*
 * Checks how scene objects switch on and off, are destroyed and are cloned. Probes write
 * "tag.Event" lines into one shared trace, and the tests compare that trace with the exact order
 * of callbacks they expect. A test builds its objects first, calls Start, often clears the trace
 * so that the start-up lines do not count, then acts and reads what was added. Destruction takes
 * effect only when a frame is run, while activation is expected in the trace straight after the
 * call.
 */
#include "platform/scene_object.h"

#include "platform/probe.h"

namespace zh::test {
namespace {

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneStartEnablesInCreationOrderAndSkipsInactive) {
  AddProbe("A", "a");
  Probe* b = AddProbe("B", "b");
  // C is a child of B, so switching B off keeps C silent too, although C's own flag is still on. D
  // comes after both and shows that the walk goes on past an inactive branch.
  AddProbe("C", "c", &b->object());
  b->object().SetActive(false);
  AddProbe("D", "d");
  EXPECT_TRUE(Trace().empty());  // nothing runs before the scene starts
  Start();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"a.OnEnable", "d.OnEnable"}));
}

TEST_F(LifecycleTest, OnEnableAndOnDisableRunInsideSetActive) {
  Probe* parent = AddProbe("Parent", "parent");
  Probe* child = AddProbe("Child", "child", &parent->object());
  Probe* off = AddProbe("Off", "off", &parent->object());
  // Switched off by its own flag, so turning the parent off and on again must neither disable it a
  // second time nor wake it.
  off->object().SetActive(false);
  Start();
  Trace().clear();

  parent->object().SetActive(false);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(child->object().activeInHierarchy());
  EXPECT_TRUE(child->object().activeSelf());
  Trace().clear();

  parent->object().SetActive(true);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
  EXPECT_FALSE(off->IsLive());
  Trace().clear();

  parent->object().SetActive(true);  // already on: nothing again
  // The trace still holds nothing from the repeated SetActive, so the pair expected below comes
  // from the component's own switch alone.
  child->SetEnabled(false);
  child->SetEnabled(true);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, ADisabledComponentGetsNoUpdates) {
  Probe* p = AddProbe("P", "p");
  Start();
  p->SetEnabled(false);
  Trace().clear();
  Frames(3);
  EXPECT_TRUE(Trace().empty());
}

TEST_F(LifecycleTest, DestroyWaitsForTheFrameEndThenHandlesReadEmpty) {
  Probe* p = AddProbe("Doomed", "p");
  Probe* kid = AddProbe("Kid", "kid", &p->object());
  Probe* keeper = AddProbe("Keeper", "keeper");
  keeper->other = p->object().Ref();
  // A peer joins an object reference with a component pointer. It must read empty once the kid
  // goes, even though only the kid's parent is destroyed by name.
  keeper->peer.Set(kid->object().Ref(), kid);
  Scene& s = Start();
  ComponentRef handle = p->Handle();
  // Both are started before Destroy, so they are pending work that has to be dropped along with
  // their owner.
  p->Invoke("A", 0.5);
  p->StartRoutine("EveryFrame");

  s.Destroy(&p->object());
  EXPECT_TRUE(keeper->other);  // still there for the rest of the frame
  EXPECT_EQ(s.Find("Doomed"), &p->object());
  EXPECT_TRUE(TraceOf("p.OnDisable").empty());
  Frames(1);
  EXPECT_EQ(TraceOf("p.OnDisable").size(), 1u);
  EXPECT_EQ(TraceOf("kid.OnDisable").size(), 1u);
  EXPECT_FALSE(keeper->other);
  EXPECT_FALSE(keeper->peer);
  EXPECT_EQ(keeper->peer.get(), nullptr);
  EXPECT_FALSE(handle);
  EXPECT_EQ(s.Find("Doomed"), nullptr);
  EXPECT_EQ(s.Find("Kid"), nullptr);
  // Of the three probes only the keeper is left: the kid went with its parent.
  EXPECT_EQ(s.FindComponents<Probe>().size(), 1u);
  Trace().clear();
  Frames(40);  // its timed call and routine are gone with it
  EXPECT_TRUE(TraceOf("p.").empty());
}

TEST_F(LifecycleTest, DestroyTwiceOrFromOnDisableIsSafe) {
  Probe* a = AddProbe("A", "a");
  Probe* b = AddProbe("B", "b");
  Scene& s = Start();
  ObjectRef bRef = b->object().Ref();
  a->onDisable = [&](Probe&) {
    // Runs while A is being taken out, so B is asked for in the middle of the removal and must
    // still be gone by the end of that same frame. The check on the reference comes first because
    // get() is used without a null test.
    if (bRef) s.Destroy(bRef.get());
  };
  s.Destroy(&a->object());
  s.Destroy(&a->object());
  Frames(1);
  EXPECT_EQ(s.Find("A"), nullptr);
  EXPECT_EQ(s.Find("B"), nullptr);
  EXPECT_EQ(TraceOf("b.OnDisable").size(), 1u);
}

class CloneTest : public EngineTest {};

TEST_F(CloneTest, ReferencesInsideTheTemplatePointIntoTheClone) {
  Probe* outside = AddProbe("Outside", "out");
  Probe* root = AddProbe("Template", "t");
  Probe* child = AddProbe("Part", "part", &root->object());
  root->object().SetActive(false);
  root->other = child->object().Ref();
  root->peer.Set(child->object().Ref(), child);
  // Mixes the root itself, an object outside and a child, so one list has to be partly redirected
  // and partly kept, in the same order.
  root->list = {root->object().Ref(), outside->object().Ref(), child->object().Ref()};
  child->other = root->object().Ref();
  child->places = {{{"A"}, child->object().Ref()}};
  child->peer.Set(outside->object().Ref(), outside);
  root->value = 4.5;
  Scene& s = Start();
  Trace().clear();

  SceneObject* copy = s.Clone(root->object());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(Trace().empty());  // an inactive template gives an inactive clone
  EXPECT_FALSE(copy->activeSelf());
  auto* cp = copy->GetComponent<Probe>();
  SceneObject* cpart = copy->Child("Part");
  ASSERT_TRUE(cp && cpart);
  auto* cpartProbe = cpart->GetComponent<Probe>();
  EXPECT_EQ(cp->value, 4.5);
  EXPECT_EQ(cp->other.get(), cpart);
  EXPECT_EQ(cp->peer.get(), cpartProbe);
  ASSERT_EQ(cp->list.size(), 3u);
  EXPECT_EQ(cp->list[0].get(), copy);
  EXPECT_EQ(cp->list[1].get(), &outside->object());  // outside the template: kept
  EXPECT_EQ(cp->list[2].get(), cpart);
  EXPECT_EQ(cpartProbe->other.get(), copy);
  EXPECT_EQ(cpartProbe->peer.get(), outside);
  EXPECT_EQ(cpartProbe->places[0].where.get(), cpart);  // inside records too
  // The template is untouched.
  EXPECT_EQ(root->other.get(), &child->object());

  copy->SetActive(true);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"t.OnEnable", "part.OnEnable"}));
  // The clone keeps the tag "t", so the trace alone cannot tell it from its template. That the
  // template is not live shows the lines came from the clone.
  EXPECT_FALSE(root->IsLive());
  Frames(1);
  EXPECT_EQ(TraceOf("t.Update").size(), 1u);  // only the clone updates
}

TEST_F(CloneTest, CloneOfAnActiveObjectStartsAtOnceAndGetsItsOwnTimedCalls) {
  Probe* src = AddProbe("Src", "s");
  Scene& s = Start();
  src->Invoke("A", 0.1);
  Trace().clear();
  SceneObject* copy = s.Clone(src->object());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"s.OnEnable"}));
  auto* cp = copy->GetComponent<Probe>();
  EXPECT_FALSE(cp->IsInvoking("A"));
  cp->Invoke("B", 0.1);
  // Source and clone both trace as "s". With the source gone, the single "s.B" must be the
  // clone's, and the missing "s.A" shows that the pending call was neither copied nor left
  // running.
  s.Destroy(&src->object());
  Frames(10);
  EXPECT_EQ(TraceOf("s.B").size(), 1u);
  EXPECT_TRUE(TraceOf("s.A").empty());
}

}  // namespace
}  // namespace zh::test
