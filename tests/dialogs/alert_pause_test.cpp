// The pause dialog (frozen time, music and sound switches, the ways out) and the help pages.
#include "dialogs/alert_pause.h"

#include "dialogs/alert_help.h"
#include "dialogs/dialog_fixture.h"

namespace zh::testing_dialogs {
namespace {

// Drives the pause dialog, and the help dialog reached from it, on the small scene of DialogTest.
// SetUp builds both dialogs before the scene is handed to the engine, and OpenPaused then starts
// the scene, opens the pause and lets it slide in. The tests tap buttons and advance real frames,
// because game time is frozen at a scale of 1e-9 while a dialog holds it. They read the outcome
// from the saved settings, the time scale, the active flags of the objects and the calls pending
// on the game controller.
class PauseTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    pause = MakeDialog<AlertPause>("Pause");
    pause->play = Button(*pause, "play");
    pause->restart = Button(*pause, "restart");
    pause->music_on = Button(*pause, "music_on");
    pause->music_off = Button(*pause, "music_off");
    pause->sounds_on = Button(*pause, "sounds_on");
    pause->sounds_off = Button(*pause, "sounds_off");
    pause->help = Button(*pause, "help");
    pause->upgrade = Button(*pause, "upgrade");
    pause->buy_weapon = Button(*pause, "buy_weapon");
    pause->show_AD_btn = Button(*pause, "show_AD_btn");
    pause->show_AD_btn_GRAY = Button(*pause, "show_AD_btn_GRAY");
    // Off to begin with, so finding it on later proves that opening the dialog switched it on.
    pause->show_AD_btn_GRAY->SetActive(false);

    help = MakeDialog<AlertHelp>("Help");
    // A page and its arrow share an index, so both lists must grow together. The tests below count
    // on exactly three pages.
    for (int i = 0; i < 3; ++i) {
      help->texts.push_back(scene->CreateObject("page" + std::to_string(i), &help->object())->Ref());
      help->arrows.push_back(scene->CreateObject("arrow" + std::to_string(i), &help->object())->Ref());
    }
    help->next = Button(*help, "next");
    // The only link made here between the two dialogs: the pause knows the controller through its
    // main field, and the controller knows the help.
    game->alertHelp.Set(help->object().Ref(), help);
  }

  void OpenPaused() {
    Start();
    pause->Open();
    // 0.4 s is 24 frames, enough for the opening to finish before a test taps.
    RunReal(0.4);
  }

  AlertPause* pause = nullptr;
  AlertHelp* help = nullptr;
};

// A switch is a pair of buttons of which one shows at a time, named after the current state: with
// GameMusic at 0, music_off is visible and music_on is hidden. Tapping the visible one flips the
// setting.
TEST_F(PauseTest, ShowsTheSwitchesAsSaved) {
  engine.store().SetInt("GameMusic", 0);
  engine.store().SetInt("GameSounds", 1);
  OpenPaused();
  EXPECT_FALSE(pause->music_on->activeSelf());
  EXPECT_TRUE(pause->music_off->activeSelf());
  EXPECT_TRUE(pause->sounds_on->activeSelf());
  EXPECT_FALSE(pause->sounds_off->activeSelf());
  EXPECT_TRUE(pause->show_AD_btn_GRAY->activeSelf());
  EXPECT_FALSE(pause->show_AD_btn->activeSelf());
}

TEST_F(PauseTest, MusicSwitchSilencesAtOnceAndIsFlushed) {
  engine.store().SetInt("GameMusic", 1);
  OpenPaused();
  Tap(pause->music_on);
  EXPECT_FALSE(pause->music_on->activeSelf());
  EXPECT_TRUE(pause->music_off->activeSelf());
  EXPECT_FALSE(music->enabled());
  EXPECT_FALSE(walkSFX->enabled());
  EXPECT_FALSE(cameraSound->enabled());
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(engine.store().GetInt("GameMusic", -1), 0);
  EXPECT_FALSE(engine.store().HasUnsavedChanges());
  // The dialog stays open and time stays frozen.
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9);

  Tap(pause->music_off);
  EXPECT_TRUE(pause->music_on->activeSelf());
  EXPECT_FALSE(pause->music_off->activeSelf());
  EXPECT_TRUE(music->enabled());
  EXPECT_TRUE(walkSFX->enabled());
  EXPECT_TRUE(cameraSound->enabled());
  EXPECT_EQ(engine.store().GetInt("GameMusic", -1), 1);
  EXPECT_FALSE(engine.store().HasUnsavedChanges());
}

TEST_F(PauseTest, SoundSwitchOnlyWritesTheSetting) {
  engine.store().SetInt("GameSounds", 1);
  OpenPaused();
  Tap(pause->sounds_on);
  EXPECT_FALSE(pause->sounds_on->activeSelf());
  EXPECT_TRUE(pause->sounds_off->activeSelf());
  EXPECT_EQ(engine.store().GetInt("GameSounds", -1), 0);
  EXPECT_FALSE(engine.store().HasUnsavedChanges());
  // Unlike the music switch, this one leaves the audio sources alone: the music source is still
  // enabled after GameSounds went to 0.
  EXPECT_TRUE(music->enabled());
  Tap(pause->sounds_off);
  EXPECT_TRUE(pause->sounds_on->activeSelf());
  EXPECT_EQ(engine.store().GetInt("GameSounds", -1), 1);
}

TEST_F(PauseTest, PlayResumesAfterOneRealSecond) {
  OpenPaused();
  Tap(pause->play);
  // 57 frames after the tap time is still frozen; 6 more make 63, just past the 60 of a full
  // second. The delay therefore counts real time, since at a scale of 1e-9 a game second would
  // practically never pass.
  RunReal(0.95);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9);
  RunReal(0.1);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(pause->object().activeSelf());
}

TEST_F(PauseTest, RestartClearsTheDuelFlashAndRestartsAfterOneRealSecond) {
  OpenPaused();
  Tap(pause->restart);
  // The fixture starts the flash at alpha 0.6 with full red, so these checks show that only the
  // alpha is cleared and the colour is kept.
  EXPECT_DOUBLE_EQ(flashSprite->color.a, 0);
  EXPECT_DOUBLE_EQ(flashSprite->color.r, 1);
  EXPECT_FALSE(flashSprite->object().activeSelf());
  // The flash is cleared on the tap itself, but the restart is not even scheduled until the
  // dialog's second is over.
  EXPECT_FALSE(game->IsInvoking("StartGame"));
  RunReal(1.05);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  EXPECT_TRUE(game->IsInvoking("StartGame"));
}

// A button by its object name, and the LoadFromGame value the menu is to find after leaving
// through it.
struct LeaveCase {
  const char* button;
  int loadFromGame;
};

TEST_F(PauseTest, UpgradeAndMarketLeaveForTheMenu) {
  const LeaveCase cases[] = {{"upgrade", 2}, {"buy_weapon", 1}};
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Each round needs a fresh scene, because OpenPaused gave the previous one to the engine. The
    // engine and its store stay the same.
    SetUp();
    OpenPaused();
    Tap(pause->object().Child(c.button)->Ref());
    EXPECT_EQ(engine.store().GetInt("LoadFromGame", -1), c.loadFromGame);
    EXPECT_FALSE(engine.store().HasUnsavedChanges());
    EXPECT_FALSE(game->IsInvoking("LoadScene"));
    RunReal(1.05);
    EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
    EXPECT_TRUE(game->IsInvoking("LoadScene"));
  }
}

TEST_F(PauseTest, TapOnAClosingDialogIsStillHandled) {
  engine.store().SetInt("GameSounds", 1);
  OpenPaused();
  Tap(pause->play);
  // Half of the closing second: the dialog is still active, so its switches still work and save.
  RunReal(0.5);
  Tap(pause->sounds_on);
  EXPECT_EQ(engine.store().GetInt("GameSounds", -1), 0);
}

TEST_F(PauseTest, HelpFromPauseThenTheFightGoesOn) {
  OpenPaused();
  game->life = 40;
  Tap(pause->help);
  EXPECT_TRUE(AlertBase::fromPause);
  // The help comes up between 0.7 s (42 frames) and 0.8 s (48 frames) after the tap, while time
  // remains frozen throughout.
  RunReal(0.7);
  EXPECT_FALSE(help->object().activeSelf());
  RunReal(0.1);
  EXPECT_TRUE(help->object().activeSelf());
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1e-9);
  RunReal(0.5);
  // The pause's own switch-off falls while the help is up; the help keeps its own overlay.
  EXPECT_FALSE(pause->object().activeSelf());
  EXPECT_TRUE(help->pixel->activeSelf());

  // Three taps for three pages: the last one closes the help and lets time run again at once,
  // though the help object itself goes off only later.
  for (int page = 0; page < 3; ++page) Tap(help->next);
  EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  RunReal(1.1);
  EXPECT_FALSE(help->object().activeSelf());
  // StartGame was not called: the paused fight simply goes on.
  EXPECT_FLOAT_EQ(game->life, 40);
}

TEST_F(PauseTest, HelpOnTheFirstGamePagesThroughAndStartsTheFight) {
  Start();
  game->life = 40;
  Punch::canFight = false;
  // A leftover page index, to show that opening goes back to page 0.
  help->current = 2;
  help->Open();
  EXPECT_EQ(help->current, 0);
  auto shown = [&](int i) { return help->texts[i]->activeSelf() && help->arrows[i]->activeSelf(); };
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(help->texts[1]->activeSelf());
  EXPECT_FALSE(help->arrows[2]->activeSelf());

  Tap(pause->play);  // another object: ignored
  EXPECT_EQ(help->current, 0);
  Tap(help->next);
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(1));
  Tap(help->next);
  EXPECT_TRUE(shown(2));
  Tap(help->next);
  EXPECT_FALSE(help->texts[2]->activeSelf());
  EXPECT_FLOAT_EQ(game->life, 100);
  EXPECT_TRUE(Punch::canFight);

  // Past the last page taps are ignored until the next opening.
  game->life = 40;
  Tap(help->next);
  // The index rests at 3, the number of pages. Life stays at 40, so the extra tap did not start
  // the fight again, which would have set it to 100.
  EXPECT_EQ(help->current, 3);
  EXPECT_FLOAT_EQ(game->life, 40);
}

}  // namespace
}  // namespace zh::testing_dialogs
