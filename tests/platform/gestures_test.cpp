/*
 * Tests how gestures reach their handlers and which object a tap picks. The first tests drive a
 * bare dispatcher with a hand-made tap and change its handler list while an event is being
 * delivered, or let a handler's owner die. The pick tests go the long way: a world point becomes a
 * screen point, pointer input is queued, and engine frames turn it into gestures. Boxes and probes
 * must therefore be in place before Start hands the scene to the engine.
 */
#include "platform/gestures.h"

#include "platform/collider.h"
#include "platform/probe.h"

namespace zh::test {
namespace {

// A tap with no picked object, enough for handlers that only note being called.
GestureEvent Tap() { return GestureEvent{GestureKind::TAP, {}, {}, {}}; }

TEST(Gestures, HandlersAddedDuringAnEventHearTheNextOne) {
  Gestures g;
  std::vector<std::string> heard;
  g.Add(GestureKind::TAP, [&](const GestureEvent&) {
    heard.push_back("first");
    // The size is 1 only during the first event, so the late handler is added once and the second
    // event ends with it.
    if (heard.size() == 1) g.Add(GestureKind::TAP, [&](const GestureEvent&) { heard.push_back("late"); });
  });
  g.Dispatch(Tap());
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  g.Dispatch(Tap());
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Gestures, HandlersRemovedDuringAnEventAreNotCalled) {
  Gestures g;
  std::vector<std::string> heard;
  // Declared before the handlers because the first one captures both by reference. The ids are
  // filled in by the time Dispatch runs it.
  Gestures::Id second = 0, self = 0;
  self = g.Add(GestureKind::TAP, [&](const GestureEvent&) {
    heard.push_back("self");
    g.Remove(self);  // removing the running handler must not pull it from under itself
    g.Remove(second);
  });
  second = g.Add(GestureKind::TAP, [&](const GestureEvent&) { heard.push_back("second"); });
  g.Add(GestureKind::TOUCH_START, [&](const GestureEvent&) { heard.push_back("start"); });
  g.Dispatch(Tap());
  g.Dispatch(Tap());
  EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
  // Only the TOUCH_START handler is left.
  EXPECT_EQ(g.Count(), 1u);
}

TEST(Gestures, AHandlerWhoseOwnerIsGoneIsSkipped) {
  Gestures g;
  int calls = 0;
  {
    // The handler is tied to this owner by its handle. The owner dies at the end of the block, so
    // the first tap counts and the second does not.
    auto owner = std::make_unique<Probe>();
    g.Add(
        GestureKind::TAP, [&](const GestureEvent&) { calls++; }, owner->Handle());
    g.Dispatch(Tap());
  }
  g.Dispatch(Tap());
  EXPECT_EQ(calls, 1);
  g.Add(GestureKind::TAP, [](const GestureEvent&) {});
  EXPECT_EQ(g.Count(), 1u);  // the dead one was dropped
}

class PickTest : public EngineTest {
 protected:
  // The box reaches 1 to each side of its position in x and y.
  SceneObject* Box(const std::string& name, Vec3 at) {
    SceneObject* o = Build().CreateObject(name);
    o->localPosition = at;
    o->AddComponent<BoxCollider>()->size = {2, 2, 0.2};
    return o;
  }
  // Taps at a world point and returns what the handler saw picked.
  SceneObject* TapAt(double x, double y) {
    SceneObject* picked = nullptr;
    bool heard = false;
    // The handler captures locals by reference, so it has to be removed before this method
    // returns.
    auto id = engine.gestures().Add(GestureKind::TAP, [&](const GestureEvent& e) {
      picked = e.Picked();
      heard = true;
    });
    Vec2 s = engine.WorldToScreen({x, y, 0});
    engine.input().PointerDown(s.x, s.y);
    // The press gets a frame of its own before the release.
    Frames(1);
    engine.input().PointerUp(s.x, s.y);
    Frames(1);
    engine.gestures().Remove(id);
    // Tells a tap that picked nothing from no tap at all, as both leave picked null.
    EXPECT_TRUE(heard);
    return picked;
  }
};

TEST_F(PickTest, TheNearestHittableColliderIsPicked) {
  // Far covers x from -1 to 1 and Near from -0.5 to 1.5. Both lie under x = 0, where the smaller z
  // wins, but only Far lies under -0.8.
  SceneObject* far = Box("Far", {0, 0, 5});
  SceneObject* near = Box("Near", {0.5, 0, 1});
  SceneObject* aside = Box("Aside", {6, 0, -1});
  Start();
  EXPECT_EQ(TapAt(0, 0), near);
  EXPECT_EQ(TapAt(-0.8, 0), far);  // outside Near's box
  EXPECT_EQ(TapAt(6, 0.5), aside);
  EXPECT_EQ(TapAt(0, 4), nullptr);

  near->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(TapAt(0, 0), far);
  // Switched on again first, so that the next check rests on the inactive object alone.
  near->GetComponent<BoxCollider>()->SetEnabled(true);
  near->SetActive(false);
  EXPECT_EQ(TapAt(0, 0), far);
  far->SetActive(false);
  EXPECT_EQ(TapAt(0, 0), nullptr);
}

TEST_F(PickTest, ADragBeyondTheSlopIsNoTap) {
  Box("B", {0, 0, 0});
  Start();
  int taps = 0, ups = 0;
  engine.gestures().Add(GestureKind::TAP, [&](const GestureEvent&) { taps++; });
  engine.gestures().Add(GestureKind::TOUCH_UP, [&](const GestureEvent&) { ups++; });
  engine.input().PointerDown(640, 360);
  Frames(1);
  // The pointer travels 260 pixels before the release, which still counts as a touch-up but no
  // longer as a tap.
  engine.input().PointerMove(900, 360);
  engine.input().PointerUp(900, 360);
  Frames(1);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(ups, 1);
}

TEST_F(PickTest, ProbesHearTapsOnTheirOwnObject) {
  Probe* p = AddProbe("Button", "b");
  p->listenTaps = true;
  p->object().AddComponent<BoxCollider>();
  Start();
  EXPECT_EQ(TapAt(0, 0), &p->object());
  // The probe counts a tap only when the picked object is its own.
  EXPECT_EQ(p->count, 1);
  p->object().SetActive(false);  // removes its handler in OnDisable
  Trace().clear();
  TapAt(0, 0);
  EXPECT_TRUE(TraceOf("b.tap").empty());
}

}  // namespace
}  // namespace zh::test
