/*
 * Runs tweens on one object for a counted number of frames and compares its position, its scale or
 * the callback counts with values worked out by hand. Thirty frames make half a second, which is
 * what the frame counts are based on. The tests start the scene first, then ask its tween set for
 * a move, scale, value, path or shake, and often disturb the object midway to see who owns which
 * axis.
 */
#include "platform/tweens.h"

#include <cmath>

#include "platform/catmull_rom.h"
#include "platform/probe.h"

namespace zh::test {
namespace {

class TweensTest : public EngineTest {
 protected:
  SceneObject* obj = nullptr;
  void SetUp() override {
    obj = Build().CreateObject("Mover");
    // Three different values, so an axis written by mistake shows up in the checks.
    obj->localPosition = {1, 2, 3};
  }
  Tweens& tweens() { return engine.scene()->tweens(); }
};

TEST_F(TweensTest, AMoveDrivesOnlyItsAxes) {
  Start();
  // The target gives 9 for every axis, but only y is in the mask, so z has to stay 3.
  tweens().MoveTo(*obj, {9, 9, 9}, AXIS_Y, {.time = 0.5, .ease = ease::Linear});
  Frames(10);
  obj->localPosition.x = 7;  // someone else moves x meanwhile
  Frames(30);
  EXPECT_EQ(obj->localPosition.x, 7);
  EXPECT_EQ(obj->localPosition.y, 9);
  EXPECT_EQ(obj->localPosition.z, 3);
  EXPECT_FALSE(tweens().IsTweening(*obj));
}

TEST_F(TweensTest, TheStartValueIsTakenWhenTheDelayEnds) {
  Start();
  bool done = false;
  tweens().MoveTo(*obj, {10, 0, 0}, AXIS_X,
                  {.time = 1, .delay = 0.5, .ease = ease::Linear, .onComplete = [&] { done = true; }});
  Frames(15);
  EXPECT_EQ(obj->localPosition.x, 1);  // waiting
  obj->localPosition.x = 4;
  Frames(15 + 30);  // the delay is over, then half the time
  // The start is 4, set during the delay, so halfway to 10 is 7. A start taken at the call would
  // be 1 and give 5.5. One frame moves x by 0.1, so the tolerance allows for a slip of a single
  // frame.
  EXPECT_NEAR(obj->localPosition.x, 7, 0.15);
  EXPECT_FALSE(done);
  Frames(32);
  EXPECT_EQ(obj->localPosition.x, 10);
  EXPECT_TRUE(done);
}

TEST_F(TweensTest, ANewerTweenOfTheSameKindTakesOverItsAxes) {
  Start();
  int oldDone = 0, newDone = 0;
  tweens().MoveTo(*obj, {10, 10, 3}, AXIS_XY,
                  {.time = 1, .ease = ease::Linear, .onComplete = [&] { oldDone++; }});
  tweens().ScaleTo(*obj, {2, 2, 2}, AXIS_XYZ, {.time = 1});  // another kind: untouched
  Frames(30);
  tweens().MoveTo(*obj, {-5, 0, 0}, AXIS_X,
                  {.time = 0.5, .ease = ease::Linear, .onComplete = [&] { newDone++; }});
  Frames(40);
  // Seventy frames have passed since the first move began, beyond its full second, so it had the
  // time to finish y and to spoil x if it still wrote there.
  EXPECT_EQ(obj->localPosition.x, -5);  // the old tween no longer writes x
  EXPECT_EQ(obj->localPosition.y, 10);  // but still finished y
  EXPECT_EQ(obj->localScale, (Vec3{2, 2, 2}));
  EXPECT_EQ(oldDone, 1);
  EXPECT_EQ(newDone, 1);

  // Taking every axis ends the old tween without its completion.
  tweens().MoveTo(*obj, {0, 0, 0}, AXIS_X, {.time = 1, .onComplete = [&] { oldDone++; }});
  Frames(5);
  tweens().MoveTo(*obj, {3, 0, 0}, AXIS_X, {.time = 0.2});
  // Long enough for the replaced tween to have reached its full second, so a completion that still
  // came would be counted.
  Frames(80);
  EXPECT_EQ(oldDone, 1);
  EXPECT_EQ(obj->localPosition.x, 3);
}

TEST_F(TweensTest, DefaultsAreOneSecondEaseOutExpoForMovesAndLinearForValues) {
  Start();
  obj->localPosition = {0, 0, 0};
  std::vector<double> values;
  tweens().MoveTo(*obj, {1, 0, 0}, AXIS_X, {});
  tweens().Value(*obj, 10, 20, {.onUpdate = [&](double v) { values.push_back(v); }});
  Frames(30);
  // Ease-out expo at half time is 1 - 2^(-10 * 0.5) = 0.96875, while the linear value stands
  // halfway between 10 and 20.
  EXPECT_NEAR(obj->localPosition.x, 1 - std::pow(2, -5), 1e-6);
  EXPECT_NEAR(values.back(), 15, 1e-6);
  Frames(31);
  EXPECT_EQ(obj->localPosition.x, 1);
  EXPECT_EQ(values.back(), 20);
  // The test ran 30 + 31 frames, so this allows at most one update a frame.
  EXPECT_LE(values.size(), 61u);
}

TEST_F(TweensTest, CallbacksAreDroppedWhenTheirOwnerIsGone) {
  Probe* owner = AddProbe("Owner", "o");
  Scene& s = Start();
  int updates = 0, completes = 0;
  tweens().Value(*obj, 0, 1,
                 {.time = 0.5,
                  .onUpdate = [&](double) { updates++; },
                  .onComplete = [&] { completes++; },
                  .owner = owner->Handle()});
  Frames(5);
  int before = updates;
  EXPECT_GT(before, 0);
  // The owner goes but the tweened object stays, so only the owner handle can be what silences the
  // callbacks.
  s.Destroy(&owner->object());
  Frames(1);  // the owner lives to the end of this frame
  before = updates;
  Frames(60);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweensTest, TweensRestWhileTheirObjectIsInactiveAndStopAllEndsThem) {
  Start();
  obj->localPosition = {0, 0, 0};
  tweens().MoveTo(*obj, {1, 0, 0}, AXIS_X, {.time = 0.5, .ease = ease::Linear});
  Frames(15);
  double mid = obj->localPosition.x;
  obj->SetActive(false);
  // Twice the tween's whole length: if its time ran on while the object is inactive, it would be
  // over by now and IsTweening would be false.
  Frames(60);
  EXPECT_EQ(obj->localPosition.x, mid);
  EXPECT_TRUE(tweens().IsTweening(*obj));
  obj->SetActive(true);
  Frames(5);
  EXPECT_GT(obj->localPosition.x, mid);
  tweens().StopAll(*obj);
  EXPECT_FALSE(tweens().IsTweening(*obj));
  double stopped = obj->localPosition.x;
  Frames(30);
  EXPECT_EQ(obj->localPosition.x, stopped);
}

TEST_F(TweensTest, APathPassesThroughItsNodes) {
  std::vector<Vec3> nodes{{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {8, 2, 1}};
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The nodes are spread evenly over 0 to 1, so the four lie at 0, 1/3, 2/3 and 1. Without the
    // cast the division would be between integers.
    Vec3 p = PathPoint(nodes, static_cast<double>(i) / (nodes.size() - 1));
    EXPECT_NEAR(p.x, nodes[i].x, 1e-9) << i;
    EXPECT_NEAR(p.y, nodes[i].y, 1e-9) << i;
    EXPECT_NEAR(p.z, nodes[i].z, 1e-9) << i;
  }
  Start();
  std::vector<double> nearest(nodes.size(), 1e9);
  Probe* watcher = nullptr;
  (void)watcher;
  tweens().MoveAlong(*obj, nodes, {.time = 3, .ease = ease::Linear});
  // Three seconds are 180 frames; the rest leave room for the end to be reached exactly.
  for (int f = 0; f < 200; ++f) {
    Frames(1);
    for (size_t i = 0; i < nodes.size(); ++i) {
      Vec3 d = obj->localPosition - nodes[i];
      // A frame need not land on a node, so the closest approach to each one is kept and compared
      // with a small distance.
      nearest[i] = std::min(nearest[i], std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
  }
  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_LT(nearest[i], 0.1) << "node " << i;
  EXPECT_EQ(obj->localPosition, nodes.back());
}

TEST_F(TweensTest, AShakeReturnsToItsStart) {
  Start();
  // The strength is zero on y and z. The shake lasts 18 frames, so the first check falls inside it
  // and the last one well after it, where the position must equal the start exactly.
  tweens().Shake(*obj, TweenKind::SHAKE_POSITION, {0.5, 0, 0}, {.time = 0.3});
  Frames(5);
  EXPECT_NE(obj->localPosition.x, 1);
  EXPECT_EQ(obj->localPosition.y, 2);
  Frames(30);
  EXPECT_EQ(obj->localPosition, (Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace zh::test
