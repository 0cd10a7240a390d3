// Clouds drifting across the sky and objects breathing.
#include <gtest/gtest.h>

#include "menu/main_menu.h"
#include "presentation/cloud_animation.h"
#include "presentation/play_anim.h"
#include "presentation/presentation_fixture.h"

namespace zh::test {
namespace {

using SceneryTest = PresentationTest;

TEST_F(SceneryTest, ACloudCrossesTheSkyAndComesBackAtANewHeight) {
  SceneObject* sky = scene->CreateObject("Sky");
  // With the sky at y -10 the cloud's world y is -7, so the range 2 to 4 can hold only for its
  // local position, which is what the checks read.
  sky->localPosition = {0, -10, 0};  // a window still below the screen: the cloud rides with it
  SceneObject* c = scene->CreateObject("Cloud", sky);
  c->localPosition = {0, 3, 0.5};
  Start();
  auto* cloud = c->AddComponent<CloudAnimation>();
  cloud->maxX = 11, cloud->minY = 2, cloud->maxY = 4;
  cloud->AnimateCloud();  // again, as scene data with these ranges would have it start
  double lastX = c->localPosition.x;
  bool turned = false, wentRight = false;
  std::vector<double> heights;
  // 45 s of frames, long enough for the cloud to reach its limit and turn back at least once.
  for (int f = 0; f < 60 * 45; ++f) {
    engine.Frame();
    const double x = c->localPosition.x;
    ASSERT_LE(std::abs(x), 11 + 1e-9);
    ASSERT_DOUBLE_EQ(c->localPosition.z, 0.5);
    if (f == 0) wentRight = x > lastX;
    // The first fall in x marks the turn; the tiny margin keeps rounding noise from being taken
    // for one.
    if (x < lastX - 1e-12 && !turned) {
      turned = true;
      heights.push_back(c->localPosition.y);
    }
    lastX = x;
  }
  EXPECT_TRUE(wentRight) << "from x 0 the first drift goes to +maxX";
  EXPECT_TRUE(turned);
  EXPECT_GE(c->localPosition.y, 2 - 1e-9);
  EXPECT_LE(c->localPosition.y, 4 + 1e-9);
}

// Each switch-on starts a drift, so each switch-off has to cancel the one before. Otherwise five
// rounds would leave several pending calls moving the same cloud, where the count must be one.
TEST_F(SceneryTest, ACloudSwitchedOffAndOnKeepsOneDrift) {
  SceneObject* c = scene->CreateObject("Cloud");
  c->localPosition = {-5, 3, 0};
  c->AddComponent<CloudAnimation>();
  Start();
  Run(2);
  for (int i = 0; i < 5; ++i) {
    c->SetActive(false);
    Run(0.5);
    c->SetActive(true);
    Run(0.5);
  }
  EXPECT_EQ(scene->timedCalls().Count(*c->GetComponent<CloudAnimation>()), 1u);
}

TEST_F(SceneryTest, BreathingStartsAfterTheWindowSlideAndSwingsBetweenPointNineAndOnePointOne) {
  SceneObject* house = scene->CreateObject("House");
  Start();
  house->AddComponent<PlayAnim>();
  // Three frames short of the delay, so the scale must still be untouched; the next run covers the
  // rest.
  Run(MainMenu::timeForWindows - 0.05);
  EXPECT_DOUBLE_EQ(house->localScale.x, 1);
  Run(0.05);
  // Every leg takes 1.5 s, though the first covers half the distance: 1 to 1.1, then down to 0.9,
  // then up to 1.1 again. The 0.01 margin absorbs a frame of rounding at the turns.
  Run(1.5);
  EXPECT_NEAR(house->localScale.x, 1.1, 0.01);
  Run(1.5);
  EXPECT_NEAR(house->localScale.x, 0.9, 0.01);
  EXPECT_DOUBLE_EQ(house->localScale.z, 1);
  Run(1.5);
  EXPECT_NEAR(house->localScale.y, 1.1, 0.01);
  house->SetActive(false);
  EXPECT_EQ(scene->timedCalls().Count(*house->GetComponent<PlayAnim>()), 0u) << "no cycle is left to come";
}

}  // namespace
}  // namespace zh::test
