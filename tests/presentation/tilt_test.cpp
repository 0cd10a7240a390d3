// What the device's tilt moves: the fight camera's pan and the hanging lamp, and the gauges riding on the
// camera while it pans.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/game_types.h"
#include "fight/lifebar.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"
#include "presentation/chandelier_move.h"

namespace zh {
namespace {

// SetUp builds the scene without starting it, so a test can still change the store, the level or
// the objects before Start hands it to the engine.
class TiltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame();
    Types().ResetStatics();
    // Music is on by default here; the sound test overrides it before Start.
    engine.store().SetInt("GameMusic", 1);
    auto s = std::make_unique<Scene>(engine, "T");
    scene = s.get();
    cam = s->CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    cam->AddComponent<AudioSource>();
    acc = cam->AddComponent<CameraAcc>();
    acc->SetEnabled(false);  // the fight switches it on
    lamp = s->CreateObject("Lamp");
    lamp->AddComponent<ChandelierMove>();
    owned = std::move(s);
  }
  void TearDown() override { Types().ResetStatics(); }

  void Start() { engine.AdoptScene(std::move(owned)); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Frame();
  }
  double CamX() const { return cam->Position().x; }

  Engine engine;
  std::unique_ptr<Scene> owned;
  Scene* scene = nullptr;
  SceneObject* cam = nullptr;
  SceneObject* lamp = nullptr;
  CameraAcc* acc = nullptr;
};

TEST_F(TiltTest, AFullTiltPansTowardsTheLocationsReach) {
  const std::pair<int, float> cases[] = {{0, 8.6f}, {1, 5.0f}, {2, 7.5f}};
  for (const auto& [level, reach] : cases) {
    SCOPED_TRACE(level);
    // Run again by hand for each level, since Start gives the scene away and a second Start needs
    // a new one. The engine stays the same throughout.
    SetUp();
    // Comes after SetUp, which resets statics, and before the component is switched on, because
    // maxX is read straight after that with no frame run.
    MainMenu::currentLevel = level;
    Start();
    acc->SetEnabled(true);
    EXPECT_FLOAT_EQ(acc->maxX, reach);
    engine.input().tilt = 1;
    Run(0.5);
    const double early = CamX();
    EXPECT_GT(early, 0.5);
    EXPECT_LT(early, reach);
    Run(4);
    EXPECT_NEAR(CamX(), reach, 0.01);
    EXPECT_DOUBLE_EQ(cam->Position().y, 0);
    EXPECT_DOUBLE_EQ(cam->Position().z, -10);
  }
}

TEST_F(TiltTest, LevelAgainTheCameraDriftsBackAndSwitchedOffItStays) {
  Start();
  acc->SetEnabled(true);
  engine.input().tilt = -0.5;
  Run(4);
  // Half a tilt gives half the reach: -0.5 times 8.6 is -4.3.
  EXPECT_NEAR(CamX(), -4.3, 0.01);
  engine.input().tilt = 0;
  Run(0.5);
  EXPECT_LT(CamX(), -0.5) << "drifts, does not jump";
  Run(4);
  EXPECT_NEAR(CamX(), 0, 0.01);

  engine.input().tilt = 1;
  Run(1);
  // The tilt stays at 1 while the component is off, so an unchanged x shows that the input is no
  // longer followed, and that the camera is not pulled back to the middle either.
  const double x = CamX();
  acc->SetEnabled(false);  // the duel, a stun
  Run(1);
  EXPECT_DOUBLE_EQ(CamX(), x);
}

// Each check follows the switch-on with no frame between, so the setting has to be applied as part
// of enabling the component.
TEST_F(TiltTest, TheCamerasSoundFollowsTheMusicSetting) {
  engine.store().SetInt("GameMusic", 0);
  Start();
  acc->SetEnabled(true);
  EXPECT_FALSE(cam->GetComponent<AudioSource>()->enabled());
  acc->SetEnabled(false);
  engine.store().SetInt("GameMusic", 1);
  acc->SetEnabled(true);
  EXPECT_TRUE(cam->GetComponent<AudioSource>()->enabled());
}

TEST_F(TiltTest, TheLampLeansWithTheTiltAndHangsStraightWhenLevel) {
  // Turning the long way, up from 350 to 360, would keep z positive; the checks want it between
  // -10 and 0 after 0.1 s. The 20 about y has to fade out as well.
  lamp->localRotation = {0, 20, 350};  // -10 about z: it swings back the short way
  Start();
  Run(0.1);
  EXPECT_LT(lamp->localRotation.z, 0);
  EXPECT_GT(lamp->localRotation.z, -10);
  Run(5);
  EXPECT_NEAR(lamp->localRotation.z, 0, 1e-3);
  EXPECT_NEAR(lamp->localRotation.y, 0, 1e-3);
  engine.input().tilt = -0.5;
  Run(5);
  // The lean is in proportion to the tilt, so -7.5 at -0.5 stands for 15 degrees at full tilt.
  EXPECT_NEAR(lamp->localRotation.z, -7.5, 1e-3);
  Run(2);
  EXPECT_NEAR(lamp->localRotation.z, -7.5, 1e-4) << "and stays there";
  // Angles are brought into the range above -180 up to and including 180: 540 less 360 is 180,
  // -180 itself turns into 180, and -190 plus 360 is 170.
  EXPECT_DOUBLE_EQ(ChandelierMove::Signed(540), 180);
  EXPECT_DOUBLE_EQ(ChandelierMove::Signed(-180), 180);
  EXPECT_DOUBLE_EQ(ChandelierMove::Signed(-190), 170);
}

// A gauge on the camera takes its cap's x as the camera sees them: panned, the cap stays on the bar.
TEST_F(TiltTest, AGaugeOnThePanningCameraKeepsItsCapOnTheBar) {
  SceneObject* hud = scene->CreateObject("HUD", cam);
  hud->localPosition = {0, 0, 5};
  SceneObject* gauge = scene->CreateObject("Gauge", hud);
  gauge->localPosition = {-1, 4, 0};
  SceneObject* middle = scene->CreateObject("Middle", gauge);
  SceneObject* finish = scene->CreateObject("Finish", gauge);
  auto* bar = gauge->AddComponent<Lifebar>();
  bar->middle = middle->Ref();
  bar->finish = finish->Ref();
  // These are not local to the gauge, which itself sits at x -1: a full bar has its cap at 1 in
  // the camera's view, which is 2 from the gauge.
  bar->startX = -3;  // the bar from x -3 to 1, as the resting camera sees it
  bar->finishX = 1;
  Start();
  // Subtracting the camera's x turns the cap's world position into the view in which startX and
  // finishX are given.
  auto capOnScreen = [&] { return finish->Position().x - CamX(); };
  EXPECT_NEAR(capOnScreen(), 1, 1e-9);

  acc->SetEnabled(true);
  engine.input().tilt = 1;
  // Half life puts the cap halfway along the bar: -3 plus half of 4 is -1.
  bar->SetLife(50);
  Run(0.15);  // the camera pans while the cap moves
  EXPECT_GT(CamX(), 0.5);
  // Caught in mid-move, the cap must lie between its old and new places. A target fixed in world x
  // would drift off the bar by as much as the camera has panned.
  EXPECT_GT(capOnScreen(), -1);
  EXPECT_LT(capOnScreen(), 1);
  Run(0.3);
  EXPECT_NEAR(capOnScreen(), -1, 1e-6);
  Run(2);
  EXPECT_NEAR(capOnScreen(), -1, 1e-6);
  // Jumps to the full end at once, with no frame run, and must allow for the pan just as the
  // gradual move does.
  bar->SnapFull();
  EXPECT_NEAR(capOnScreen(), 1, 1e-9);
}

}  // namespace
}  // namespace zh
