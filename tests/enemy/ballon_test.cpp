/*
 * Calls ShowBallon on the fixture's enemy and samples the balloon's scale and visibility after set
 * numbers of frames. Start() comes before the frames because it hands the scene to the engine. The
 * shown balloon is looked up by its active flag, so the tests don't depend on which one was
 * picked.
 */
#include <algorithm>

#include "enemy/enemy_fixture.h"

namespace zh::test {
namespace {

class BallonTest : public EnemyTest {
 protected:
  int ShownCount() const {
    return static_cast<int>(
        std::count_if(balloons.begin(), balloons.end(), [](SceneObject* b) { return b->activeSelf(); }));
  }
  SceneObject* FirstShown() const {
    for (auto* b : balloons)
      if (b->activeSelf()) return b;
    return nullptr;
  }
};

TEST_F(BallonTest, PopsUpAboveTheHeadAndVanishesAfterHalfASecond) {
  Start();
  zh->ShowBallon();
  ASSERT_EQ(ShownCount(), 1);
  SceneObject* b = FirstShown();
  EXPECT_EQ(b->GetComponent<Sprite>()->sortingOrder, headObj->GetComponent<Sprite>()->sortingOrder + 1);
  RunFor(0.25);
  EXPECT_NEAR(b->localScale.x, 1.3, 0.01);
  EXPECT_NEAR(b->localScale.y, 1.3, 0.01);
  RunFor(0.2);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_LT(b->localScale.x, 0.8);
  RunFor(0.1);
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(BallonTest, FacingLeftKeepsThePictureUnmirrored) {
  Start();
  zhObj->localScale = {-1, 1, 1};
  zh->ShowBallon();
  SceneObject* b = FirstShown();
  ASSERT_NE(b, nullptr);
  // The parent's x scale is -1, so a local -0.7 becomes +0.7 in the world and the picture isn't
  // mirrored.
  EXPECT_DOUBLE_EQ(b->localScale.x, -0.7);
  RunFor(0.25);
  EXPECT_NEAR(b->localScale.x, -1.3, 0.01);
  EXPECT_GT(b->LossyScale().x, 0);
}

TEST_F(BallonTest, ShowsOnlyBalloonsThatAreNotUpAndNoneWhenAllAre) {
  Start();
  for (int i = 0; i < 3; ++i) {
    zh->ShowBallon();
    EXPECT_EQ(ShownCount(), i + 1);
  }
  // All three up: the call comes back at once and changes nothing.
  std::vector<Vec3> scales;
  for (auto* b : balloons) scales.push_back(b->localScale);
  zh->ShowBallon();
  EXPECT_EQ(ShownCount(), 3);
  for (size_t i = 0; i < balloons.size(); ++i) EXPECT_EQ(balloons[i]->localScale, scales[i]);
  // All three went up without a frame between them, so 33 frames outlast each one's half second.
  RunFor(0.55);
  EXPECT_EQ(ShownCount(), 0);
}

TEST_F(BallonTest, NoBalloonsIsNothingToShow) {
  // Empties only the enemy's list; the fixture's own still holds three objects to count.
  zh->ballons.clear();
  Start();
  zh->ShowBallon();
  EXPECT_EQ(ShownCount(), 0);
}

}  // namespace
}  // namespace zh::test
