// The map's swipe: the scene follows the finger, the camera stays within its limits, and at a limit
// the drag's reference point waits for the finger to come back.
#include "presentation/camera_swiper.h"

#include <gtest/gtest.h>

#include "presentation/presentation_fixture.h"

namespace zh::test {
namespace {

class SwiperTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    background = Tappable("Background");
    background->GetComponent<BoxCollider>()->size = {60, 10, 0.2};
    house = Tappable("House");
    house->localPosition = {0, 0, -1};
    swiper = camera->object().AddComponent<CameraSwiper>();
    swiper->background = background->Ref();
    Start();
  }

  // Screen x of a world x seen from where the camera stands now.
  double ScreenX(double worldX) { return engine.WorldToScreen({worldX, 0, 0}).x; }
  double PixelsPerUnit() { return engine.screenHeight() / 10.0; }
  double CamX() { return camera->object().Position().x; }

  // Screen rows: the house stands in the middle, the sky above it is only background.
  double Row(SceneObject* on) const { return on == house ? engine.screenHeight() / 2.0 : 100; }
  void Down(SceneObject* on, double screenX) {
    engine.input().PointerDown(screenX, Row(on));
    engine.Frame();
  }
  void MoveTo(double screenX) {
    engine.input().PointerMove(screenX, engine.input().pointer.y);
    engine.Frame();
  }
  void Up() {
    engine.input().PointerUp(engine.input().pointer.x, engine.input().pointer.y);
    engine.Frame();
  }

  SceneObject* background = nullptr;
  SceneObject* house = nullptr;
  CameraSwiper* swiper = nullptr;
};

TEST_F(SwiperTest, TheSceneFollowsTheFingerAndAStillFingerHoldsItStill) {
  const double x0 = engine.screenWidth() / 2.0 + 300;  // away from the house
  Down(background, x0);
  ASSERT_TRUE(swiper->moving);
  MoveTo(x0 - 2 * PixelsPerUnit());
  EXPECT_NEAR(CamX(), 2, 1e-6) << "finger left: the camera right";
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_NEAR(CamX(), 2, 1e-6) << "the camera's own move is not read as the finger's";
  MoveTo(x0 - 0.5 * PixelsPerUnit());
  EXPECT_NEAR(CamX(), 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(camera->object().Position().y, 0);
  EXPECT_DOUBLE_EQ(camera->object().Position().z, -10);
  Up();
  EXPECT_FALSE(swiper->moving);
  MoveTo(x0 - 4 * PixelsPerUnit());
  EXPECT_NEAR(CamX(), 0.5, 1e-6) << "no drag after the lift";
}

TEST_F(SwiperTest, AtALimitTheReferencePointWaitsForTheFingerToComeBack) {
  camera->object().SetPosition({-8, 0, -10});
  const double ppu = PixelsPerUnit();
  const double x0 = engine.screenWidth() / 2.0 - 300;
  Down(background, x0);
  const float start = swiper->currentX;
  MoveTo(x0 + 3 * ppu);  // 3 units right in one frame: only 0.6 of room
  EXPECT_NEAR(CamX(), -8.6, 1e-6);
  EXPECT_NEAR(swiper->currentX, start + 3, 1e-4) << "the reference takes the finger's place";
  const float held = swiper->currentX;
  MoveTo(x0 + 5 * ppu);
  EXPECT_NEAR(CamX(), -8.6, 1e-6);
  EXPECT_FLOAT_EQ(swiper->currentX, held) << "going on outward changes nothing";
  MoveTo(x0 + 4 * ppu);  // back left, but still right of the held point
  EXPECT_NEAR(CamX(), -8.6, 1e-6);
  MoveTo(x0 + 2 * ppu);  // past it by one unit
  EXPECT_NEAR(CamX(), -8.6 + 1, 1e-4) << "back by what the finger came back past the held point";
}

TEST_F(SwiperTest, TheCameraNeverPassesEitherLimit) {
  const double ppu = PixelsPerUnit();
  const double x0 = engine.screenWidth() / 2.0 + 300;
  Down(background, x0);
  for (int i = 1; i <= 30; ++i) MoveTo(x0 - i * ppu);
  EXPECT_NEAR(CamX(), 8.6, 1e-6);
  for (int i = 29; i >= -40; --i) MoveTo(x0 - i * ppu * 0.5);
  EXPECT_NEAR(CamX(), -8.6, 1e-6);
}

TEST_F(SwiperTest, ADragThatStartsOffTheBackgroundMovesNothing) {
  Down(house, ScreenX(0));
  EXPECT_FALSE(swiper->moving);
  MoveTo(ScreenX(0) - 3 * PixelsPerUnit());
  EXPECT_DOUBLE_EQ(CamX(), 0);
}

}  // namespace
}  // namespace zh::test
