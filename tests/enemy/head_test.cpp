/*
 * Builds a lone head on a plain body, without the enemy, and watches it frame by frame: blinking,
 * bobbing, talking and drawing order. Build() must come first in a test, since it creates the
 * objects, fills the head's lists and gives the scene to the engine. Shown() reduces a set of
 * frame objects to one number, so an animation can be compared as a list of indexes.
 */
#include "enemy/head.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace zh::test {
namespace {

class HeadTest : public ::testing::Test {
 protected:
  Engine engine;
  std::unique_ptr<Scene> owned;
  SceneObject* obj = nullptr;
  Head* head = nullptr;
  std::vector<SceneObject*> eyes, mouths;

  void Build(int eyeCount, int mouthCount) {
    RegisterGame();
    owned = std::make_unique<Scene>(engine, "HeadTest");
    SceneObject* body = owned->CreateObject("Body");
    obj = owned->CreateObject("Head", body);
    obj->localPosition = {0.3, 2, 0.1};
    obj->AddComponent<Sprite>();
    head = obj->AddComponent<Head>();
    // Matches the local y above; the limits in the bobbing test are measured from this height.
    head->initY = 2;
    for (int i = 0; i < eyeCount; ++i) {
      SceneObject* e = owned->CreateObject("eye" + std::to_string(i), obj);
      e->AddComponent<Sprite>();
      eyes.push_back(e);
      head->eyes.push_back(e->Ref());
    }
    for (int i = 0; i < mouthCount; ++i) {
      SceneObject* m = owned->CreateObject("mouth" + std::to_string(i), obj);
      m->AddComponent<Sprite>();
      mouths.push_back(m);
      head->mouths.push_back(m->Ref());
    }
    engine.AdoptScene(std::move(owned));
  }

  void RunFor(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Frame();
  }

  // Gives the index of the single active frame, -1 when none is active and -2 when several are.
  // With only the second of three on it returns 1; with two on, -2.
  static int Shown(const std::vector<SceneObject*>& frames) {
    int shown = -1, count = 0;
    for (size_t i = 0; i < frames.size(); ++i)
      if (frames[i]->activeSelf()) {
        shown = static_cast<int>(i);
        ++count;
      }
    return count > 1 ? -2 : shown;
  }
};

TEST_F(HeadTest, BlinksThroughTheFramesInOrderThreeSecondsApart) {
  Build(3, 2);
  std::vector<int> sequence;
  std::vector<double> lastFrameAt;
  // Read before the first frame, so the starting state isn't recorded as a change and the expected
  // list begins at 1.
  int prev = Shown(eyes);
  for (int f = 0; f < 60 * 8; ++f) {
    engine.Frame();
    const int now = Shown(eyes);
    ASSERT_NE(now, -2) << "two eye frames at once";
    if (now != prev) {
      sequence.push_back(now);
      // Notes when the last eye frame appears; the gap between two such times is one full cycle of
      // 3.45 s, and the 8 s loop has room for two.
      if (now == 2) lastFrameAt.push_back(engine.time());
    }
    prev = now;
  }
  ASSERT_GE(lastFrameAt.size(), 2u);
  // A blink's frames 0.15 s each, then the 3 s rest; each wait may end up to a frame late.
  EXPECT_NEAR(lastFrameAt[1] - lastFrameAt[0], 3 + 3 * 0.15, 4.0 / 60);
  const std::vector<int> blink{1, 2, -1, 0, 1, 2, -1};
  ASSERT_GE(sequence.size(), blink.size());
  EXPECT_EQ(std::vector<int>(sequence.begin(), sequence.begin() + 7), blink);
}

TEST_F(HeadTest, BobsWithinItsRangeAroundTheRestingHeight) {
  Build(3, 2);
  // Both start far outside the range, so the first frame replaces them.
  double lo = 10, hi = -10;
  for (int f = 0; f < 120; ++f) {
    engine.Frame();
    lo = std::min(lo, obj->localPosition.y);
    hi = std::max(hi, obj->localPosition.y);
    EXPECT_DOUBLE_EQ(obj->localPosition.x, 0.3);
    EXPECT_DOUBLE_EQ(obj->localPosition.z, 0.1);
  }
  // The first two limits keep the height within 1.85 to 2.15. The next two demand that it passes
  // 1.95 and 2.05, so a head that stands still fails.
  EXPECT_GE(lo, 2 - 0.1 - 0.05 - 1e-9);
  EXPECT_LE(hi, 2 + 0.1 + 0.05 + 1e-9);
  EXPECT_LT(lo, 2 - 0.05);
  EXPECT_GT(hi, 2 + 0.05);
  // Shown again, it starts from rest.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_NEAR(obj->localPosition.y, 2 + 0.05, 1e-9);
}

TEST_F(HeadTest, TalksForTheGivenTimeThenClosesTheMouth) {
  Build(3, 3);
  EXPECT_EQ(Shown(mouths), 0);
  head->PlayMouthAnim(0.5f);
  // Taken before any frame has run: the mouth moves to frame 1 within the call itself.
  std::vector<int> seen{Shown(mouths)};
  // 29 frames are about 0.48 s, just short of the 0.5 s of talk. If each 0.12 s wait ends on its
  // eighth frame, the changes fall at frames 8, 16 and 24.
  for (int f = 0; f < 29; ++f) {
    engine.Frame();
    if (Shown(mouths) != seen.back()) seen.push_back(Shown(mouths));
  }
  // A frame every 0.12 s (each wait may end a frame late), round and round.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  RunFor(0.1);
  EXPECT_FALSE(head->talk);
  EXPECT_EQ(Shown(mouths), 0);
  // Runs on past several more mouth steps to show that none is still pending.
  RunFor(0.5);
  EXPECT_EQ(Shown(mouths), 0);
}

TEST_F(HeadTest, HidingWhileTalkingDropsTheLine) {
  Build(3, 3);
  head->PlayMouthAnim(2);
  RunFor(0.3);
  obj->SetActive(false);
  // A stop left over from the dropped line could otherwise cut a later one short.
  EXPECT_FALSE(head->IsInvoking("StopMouthAnim"));
  obj->SetActive(true);
  EXPECT_EQ(Shown(mouths), 0);
  EXPECT_FALSE(head->talk);
  RunFor(1);
  EXPECT_EQ(Shown(mouths), 0);
}

TEST_F(HeadTest, HeadWithoutFramesStillBobsAndTalksSilently) {
  Build(0, 0);
  head->PlayMouthAnim(0.3f);
  // Four seconds outlast the 3 s rest between blinks, so the eye loop has to cope with an empty
  // list too.
  RunFor(4);
  EXPECT_FALSE(head->talk);
  EXPECT_NE(obj->localPosition.y, 2);
}

TEST_F(HeadTest, SetIndexesPutsTheFramesJustAboveTheHead) {
  Build(2, 2);
  head->SetIndexes(7);
  EXPECT_EQ(obj->GetComponent<Sprite>()->sortingOrder, 7);
  for (auto* f : {eyes[0], eyes[1], mouths[0], mouths[1]})
    EXPECT_EQ(f->GetComponent<Sprite>()->sortingOrder, 8);
}

}  // namespace
}  // namespace zh::test
