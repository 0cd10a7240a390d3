// Press feedback and the attention pulse.
#include "presentation/button.h"

#include <gtest/gtest.h>

#include "platform/scene_loader.h"
#include "presentation/button_animation.h"
#include "presentation/presentation_fixture.h"

namespace zh::test {
namespace {

using ButtonTest = PresentationTest;

// Touches are sent straight to the gesture service with the picked object named, so no pointer
// position matters here.
TEST_F(ButtonTest, OneTouchPressesOnceAndALiftAnywhereReleases) {
  SceneObject* b = Tappable("Play");
  SceneObject* elsewhere = Tappable("Elsewhere");
  auto* button = b->AddComponent<Button>();
  Start();
  Send(GestureKind::TOUCH_UP, b);
  Run(0.2);
  EXPECT_DOUBLE_EQ(b->localScale.x, 1) << "a lift with nothing pressed does nothing";

  Send(GestureKind::TOUCH_DOWN, elsewhere);
  EXPECT_FALSE(button->press);
  Send(GestureKind::TOUCH_DOWN, b);
  EXPECT_TRUE(button->press);
  // Three frames now and three after the repeated touch make 0.1 s, enough to reach the full
  // pressed scale. Had the second touch restarted the grow, only 0.05 s of it would have run by
  // the check.
  Run(0.05);
  // Touch-down comes every frame while the finger stays: a second start would restart the grow.
  Send(GestureKind::TOUCH_DOWN, b);
  Run(0.05);
  EXPECT_NEAR(b->localScale.x, Button::kPressedScale, 1e-9);
  EXPECT_NEAR(b->localScale.y, Button::kPressedScale, 1e-9);
  EXPECT_DOUBLE_EQ(b->localScale.z, 1);

  // The lift is picked on another object, as when the finger slides off before rising. The button
  // must release all the same, or it would stay pressed.
  Send(GestureKind::TOUCH_UP, elsewhere);
  EXPECT_FALSE(button->press);
  Run(0.1);
  EXPECT_NEAR(b->localScale.x, 1, 1e-9);
  Send(GestureKind::TOUCH_DOWN, b);
  EXPECT_TRUE(button->press) << "the next touch presses again";
}

TEST_F(ButtonTest, AHighlightFadesInWhilePressedAndOutAfter) {
  SceneObject* b = Tappable("Sheet");
  SceneObject* glow = scene->CreateObject("Glow", b);
  glow->SetActive(false);
  auto* sprite = glow->AddComponent<Sprite>();
  // The alpha starts at 1, so the 0 read right after the touch shows that pressing resets it
  // before the fade in.
  sprite->color = {0.2, 0.9, 0.3, 1};
  auto* button = b->AddComponent<Button>();
  // With scaling off the highlight is the only feedback, which is why the object's own scale is
  // still 1 at the end.
  button->scale = false;
  button->pressed = glow->Ref();
  Start();
  Send(GestureKind::TOUCH_DOWN, b);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_DOUBLE_EQ(sprite->color.a, 0);
  // Half the alpha after 0.1 s puts the whole fade near 0.2 s. The next run rounds 7.2 frames to
  // 7, so 13 frames in all carry it past the end, where the value is exactly 1.
  Run(0.1);
  EXPECT_NEAR(sprite->color.a, 0.5, 0.05);
  Run(0.12);
  EXPECT_DOUBLE_EQ(sprite->color.a, 1);
  EXPECT_DOUBLE_EQ(sprite->color.g, 0.9) << "only the alpha changes";
  // A lift over nothing at all also counts as the release.
  Send(GestureKind::TOUCH_UP, nullptr);
  Run(0.25);
  EXPECT_DOUBLE_EQ(sprite->color.a, 0);
  // The fade out ends at alpha 0 and leaves the object active.
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_DOUBLE_EQ(b->localScale.x, 1);
}

// A button that does not scale must name a highlight, while one with the default settings needs
// none. A single bad component is enough to make the whole load return null, and the one error
// names the file, the object and the missing field.
TEST_F(ButtonTest, AButtonThatFadesAHighlightNeedsOne) {
  std::vector<std::string> errors;
  auto s = LoadSceneFromText(engine, "Bad", R"({"objects": [
      {"name": "Ok", "components": {"BoxCollider": {}, "Button": {"scale": false}}},
      {"name": "Fine", "components": {"BoxCollider": {}, "Button": {}}}]})",
                             "scenes/Bad.json", errors);
  EXPECT_EQ(s, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scenes/Bad.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("(Ok)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"pressed\""), std::string::npos) << errors[0];
}

TEST_F(ButtonTest, ThePulseKeepsItsRealPaceAndStopsAtScaleOneWhenSwitchedOff) {
  SceneObject* b = Tappable("Reward");
  Start();
  // If the pulse ran on game time, the 0.2 s below would count as only 0.06 s and the scale would
  // fall short of its peak.
  engine.SetTimeScale(0.3);
  b->AddComponent<ButtonAnimation>();
  Run(0.2);
  EXPECT_NEAR(b->localScale.x, ButtonAnimation::kLargest, 0.02) << "0.2 s of real time at any scale";
  Run(0.1);
  EXPECT_LT(b->localScale.x, ButtonAnimation::kLargest);
  EXPECT_GT(b->localScale.x, 1.0);
  // The scale is back at 1 as soon as the object goes off, with no frame run in between.
  b->SetActive(false);
  EXPECT_DOUBLE_EQ(b->localScale.x, 1);
  EXPECT_DOUBLE_EQ(b->localScale.y, 1);
  b->SetActive(true);
  // No frame passes between the object coming back and the component going off, so a pulse
  // restarted by the first must be stopped by the second.
  b->GetComponent<ButtonAnimation>()->SetEnabled(false);
  Run(1);
  EXPECT_DOUBLE_EQ(b->localScale.x, 1) << "nothing starts the pulse again";
}

}  // namespace
}  // namespace zh::test
