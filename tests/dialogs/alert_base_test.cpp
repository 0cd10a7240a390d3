// The dialog framework: slide in over the dim overlay, slide out, switch-off one real second later,
// at any time scale.
#include "dialogs/alert_base.h"

#include "dialogs/alert_pause.h"
#include "dialogs/dialog_fixture.h"

namespace zh::testing_dialogs {
namespace {

// Opens and closes dialogs and measures the overlay's alpha, the dialog's height and the active
// flags as real time passes. A dialog slides from height 10 to 0 while the overlay fades from 0 to
// 0.8, and closing runs both backwards. Dialogs and their buttons are made before Start, and Open
// comes after it. The remaining cases cover the requests sent to the game controller and the touch
// size of buttons.
class AlertBaseTest : public DialogTest {};

TEST_F(AlertBaseTest, SlidesInAndOutInRealTimeAtAnyScale) {
  AlertBase* d = MakeDialog<AlertBase>("Dialog");
  Start();
  // One dialog serves all three scales, so each pass has to leave it fully switched off for the
  // next to begin at alpha 0. At 1e-9 the game is as good as frozen, and a slide run on scaled
  // time would not visibly move.
  for (double scale : {1.0, 0.3, 1e-9}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    engine.SetTimeScale(scale);
    d->Open();
    EXPECT_TRUE(d->object().activeSelf());
    EXPECT_TRUE(d->pixel->activeSelf());
    EXPECT_DOUBLE_EQ(Alpha(d->pixel), 0);

    RunReal(0.2);
    const double midY = d->object().Position().y;
    EXPECT_GT(Alpha(d->pixel), 0.3);
    EXPECT_LT(Alpha(d->pixel), 0.6);
    EXPECT_LT(midY, 10);
    RunReal(0.17);
    EXPECT_NEAR(Alpha(d->pixel), 0.8, 1e-9);
    EXPECT_NEAR(d->object().Position().y, 0, 1e-9);

    d->Close();
    RunReal(0.37);
    EXPECT_NEAR(Alpha(d->pixel), 0, 1e-9);
    EXPECT_NEAR(d->object().Position().y, 10, 1e-9);
    // Hidden from view but still switched on until a second has passed.
    EXPECT_TRUE(d->object().activeSelf());
    EXPECT_TRUE(d->pixel->activeSelf());
    // Counted from Close, this reaches 0.97 s, still on; the next run reaches 1.02 s, when both
    // must be off.
    RunReal(0.6);
    EXPECT_TRUE(d->object().activeSelf());
    RunReal(0.05);
    EXPECT_FALSE(d->object().activeSelf());
    EXPECT_FALSE(d->pixel->activeSelf());
  }
}

TEST_F(AlertBaseTest, PauseFreezesBeforeItsSlideIsTimed) {
  AlertPause* d = MakeDialog<AlertPause>("Pause");
  Start();
  d->Open();
  // Open itself drops the scale, so the slide has to be timed for the new one. The checks below
  // catch both mistakes: a slide that is over within two frames, and one still unfinished 0.35 s
  // later.
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9);
  engine.Frame();
  engine.Frame();
  EXPECT_GT(d->object().Position().y, 1);  // not done within a frame or two
  RunReal(0.35);
  EXPECT_NEAR(d->object().Position().y, 0, 1e-9);
  EXPECT_NEAR(Alpha(d->pixel), 0.8, 1e-9);
}

TEST_F(AlertBaseTest, OverlayLeftOnByAnotherDialogFadesFromZero) {
  AlertBase* d = MakeDialog<AlertBase>("Dialog");
  Start();
  // Sets up an overlay already on at the full 0.8; a fade that carried on from there would break
  // the 0.1 limit after one frame.
  d->pixel->SetActive(true);
  d->pixel->GetComponent<Sprite>()->color.a = 0.8;
  d->Open();
  engine.Frame();
  EXPECT_LT(Alpha(d->pixel), 0.1);
  // Only the alpha is the framework's: the editor's colour stays.
  EXPECT_DOUBLE_EQ(d->pixel->GetComponent<Sprite>()->color.r, 0);
}

TEST_F(AlertBaseTest, ReopenedWhileClosingIsStillSwitchedOff) {
  AlertBase* d = MakeDialog<AlertBase>("Dialog");
  Start();
  d->Open();
  RunReal(0.5);
  d->Close();
  RunReal(0.5);
  // Close at 0.5 s made the switch-off due at 1.5 s. Opening again at 1.0 s does not call it off,
  // so at 1.55 s the dialog is off.
  d->Open();
  RunReal(0.55);
  EXPECT_FALSE(d->object().activeSelf());
}

TEST_F(AlertBaseTest, LoadMainMenuLeavesTheScaleAtOneAndAsksTheController) {
  AlertBase* d = MakeDialog<AlertBase>("Dialog");
  Start();
  engine.SetTimeScale(1e-9);
  d->LoadMainMenu();
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  // No frame has run since the call, so the request is still pending on the controller and can be
  // found by name.
  EXPECT_TRUE(game->IsInvoking("LoadScene"));

  engine.SetTimeScale(0.3);
  d->Restart();
  // Restart leaves the scale to whoever called it.
  EXPECT_DOUBLE_EQ(engine.timeScale(), 0.3);
  EXPECT_TRUE(game->IsInvoking("StartGame"));
}

TEST_F(AlertBaseTest, ButtonsAreAtLeastAFingertipWide) {
  AlertBase* d = MakeDialog<AlertBase>("Dialog");
  ObjectRef small = Button(*d, "Small");
  // Below the minimum on both axes, so both must grow to it; the 3 by 1.5 button is already large
  // enough and keeps its size.
  small->GetComponent<BoxCollider>()->size = {0.2, 0.3, 0.2};
  ObjectRef big = Button(*d, "Big");
  big->GetComponent<BoxCollider>()->size = {3, 1.5, 0.2};
  Start();
  d->Open();
  const double min = MinTouchSize(engine);
  EXPECT_NEAR(small->GetComponent<BoxCollider>()->size.x, min, 1e-9);
  EXPECT_NEAR(small->GetComponent<BoxCollider>()->size.y, min, 1e-9);
  EXPECT_DOUBLE_EQ(big->GetComponent<BoxCollider>()->size.x, 3);
  EXPECT_DOUBLE_EQ(big->GetComponent<BoxCollider>()->size.y, 1.5);
}

}  // namespace
}  // namespace zh::testing_dialogs
