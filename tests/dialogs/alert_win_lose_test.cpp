// The win dialog's pay and unlocks for every location and costume, and the win and lose dialogs'
// ways back to the menu.
#include <map>
#include <string>
#include <vector>

#include "dialogs/alert_lose.h"
#include "dialogs/alert_win.h"
#include "dialogs/dialog_fixture.h"

namespace zh::testing_dialogs {
namespace {

using Keys = std::map<std::string, int>;

// Checks what winning pays and unlocks, and how the win and lose dialogs lead back to the menu or
// into a new fight. Each WinCase puts saved keys in the store, picks a location and costume, opens
// the win dialog and compares the store with the expected keys. The button tests tap a way out,
// read the LoadFromGame value it saves, and then step frames to see when the controller's call
// becomes pending. Loops call SetUp again for each round, which renews the scene but keeps the
// engine and its store.
struct WinCase {
  const char* what;
  int level;
  int costume;
  Keys before;
  Keys after;                       // keys that must hold these values
  std::vector<std::string> absent;  // keys that must not be written
};

// The unlock and progress keys of all three locations. Each case is checked against the whole
// list, so a win that writes a key of another location fails even if the case does not name that
// key.
const std::vector<std::string> kUnlockKeys = {
    "OpenM9",     "OpenN10",     "LAKE_OpenM9", "LAKE_OpenN10",    "FIELD_OpenM9",    "FIELD_OpenN10",
    "LakeIsOpen", "FieldIsOpen", "OpenLevels",  "OpenLevels_Lake", "OpenLevels_Field"};

class WinTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    win = MakeDialog<AlertWin>("Win");
    // The win voice plays through an AudioSource on the dialog's own object, which the voice test
    // fetches from there.
    win->object().AddComponent<AudioSource>();
    win->close = Button(*win, "close");
    win->upgrade = Button(*win, "upgrade");
    win->buy_weapon = Button(*win, "buy_weapon");
    win->moneyManager.Set(purse->object().Ref(), purse);
  }
  AlertWin* win = nullptr;
};

TEST_F(WinTest, PaysAndUnlocksByLocationAndCostume) {
  // Progress counts the costumes beaten in a location, and a win moves it on only when the costume
  // equals it. With OpenLevels at 1, costume 1 writes OpenN10 and raises it to 2; with no progress
  // saved, costume 1 unlocks nothing. Costume 2 leaves the counter alone and opens the next
  // location, even at the lake with progress 1.
  const WinCase cases[] = {
      {"first win in the house", 0, 0, {}, {{"OpenM9", 1}, {"OpenLevels", 1}}, {"OpenN10", "LakeIsOpen"}},
      {"house costume 1 after costume 0",
       0,
       1,
       {{"OpenLevels", 1}},
       {{"OpenN10", 1}, {"OpenLevels", 2}},
       {"OpenM9", "LakeIsOpen"}},
      {"house costume 2 opens the lake",
       0,
       2,
       {{"OpenLevels", 2}},
       {{"OpenLevels", 2}, {"LakeIsOpen", 1}},
       {"OpenM9", "OpenN10", "FieldIsOpen"}},
      {"an easier costume again", 0, 0, {{"OpenLevels", 2}}, {{"OpenLevels", 2}}, {"OpenM9", "OpenN10"}},
      {"costume above the progress", 0, 1, {}, {}, {"OpenLevels", "OpenM9", "OpenN10"}},
      {"first win at the lake",
       1,
       0,
       {},
       {{"LAKE_OpenM9", 1}, {"OpenLevels_Lake", 1}},
       {"OpenM9", "OpenLevels"}},
      {"lake costume 1", 1, 1, {{"OpenLevels_Lake", 1}}, {{"LAKE_OpenN10", 1}, {"OpenLevels_Lake", 2}}, {}},
      {"lake costume 2 opens the field",
       1,
       2,
       {{"OpenLevels_Lake", 1}},
       {{"FieldIsOpen", 1}, {"OpenLevels_Lake", 1}},
       {"LAKE_OpenN10", "LakeIsOpen"}},
      {"first win in the field", 2, 0, {}, {{"FIELD_OpenM9", 1}, {"OpenLevels_Field", 1}}, {"LAKE_OpenM9"}},
      {"field costume 1",
       2,
       1,
       {{"OpenLevels_Field", 1}},
       {{"FIELD_OpenN10", 1}, {"OpenLevels_Field", 2}},
       {}},
      // A damaged save: progress below 0 reads as none beaten yet, above 2 as all of them.
      {"house progress below its range", 0, 0, {{"OpenLevels", -3}}, {{"OpenM9", 1}, {"OpenLevels", 1}}, {}},
      {"lake progress above its range",
       1,
       1,
       {{"OpenLevels_Lake", 9}},
       {{"OpenLevels_Lake", 9}},
       {"LAKE_OpenN10", "LAKE_OpenM9"}},
      {"field costume 2: nothing after the field",
       2,
       2,
       {{"OpenLevels_Field", 2}},
       {{"OpenLevels_Field", 2}},
       {"LakeIsOpen", "FieldIsOpen", "FIELD_OpenN10"}},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine.store().DeleteAll();
    // Every win pays 50 whatever it unlocks, so 30 becomes 80 in each case.
    engine.store().SetInt("GameMoney", 30);
    engine.store().SetInt("GameSounds", 0);
    for (const auto& [k, v] : c.before) engine.store().SetInt(k, v);
    // Saved before the dialog opens, so any unsaved change found later comes from the win itself.
    engine.store().Save();
    SetUp();
    // Set after SetUp, which resets the static fields, and before the dialog opens and reads them.
    MainMenu::currentLevel = c.level;
    Zhovrak::currentRole = c.costume;
    Start();

    win->Open();
    EXPECT_EQ(engine.store().GetInt("GameMoney"), 80);
    EXPECT_EQ(MoneyManager::gameMoney, 80);
    EXPECT_EQ(engine.store().GetInt("Broom"), 1);
    for (const auto& [k, v] : c.after) EXPECT_EQ(engine.store().GetInt(k, -1), v) << k;
    for (const auto& k : c.absent) {
      // A key the case itself put in the store is bound to exist, so only the others can be
      // required to be missing.
      if (!c.before.count(k)) {
        EXPECT_FALSE(engine.store().HasKey(k)) << k;
      }
    }
    // Everything is flushed at once.
    EXPECT_FALSE(engine.store().HasUnsavedChanges());
    for (const auto& k : kUnlockKeys) {
      if (!c.after.count(k) && !c.before.count(k)) {
        EXPECT_FALSE(engine.store().HasKey(k)) << k;
      }
    }
  }
}

TEST_F(WinTest, ButtonsLeaveForTheirMenuWindow) {
  const std::pair<const char*, int> cases[] = {{"close", 3}, {"upgrade", 2}, {"buy_weapon", 1}};
  for (const auto& [button, value] : cases) {
    SCOPED_TRACE(button);
    SetUp();
    Start();
    win->Open();
    RunReal(0.4);
    // A slow-motion power may still hold the scale: the delay is a game second.
    engine.SetTimeScale(0.5);
    Tap(win->object().Child(button)->Ref());
    EXPECT_EQ(engine.store().GetInt("LoadFromGame", -1), value);
    EXPECT_FALSE(engine.store().HasUnsavedChanges());
    // At half speed 1.9 real seconds are 114 frames, or 0.95 game seconds, so the call is not due
    // yet. The 9 frames that follow bring it to 1.025 game seconds, and the scale is back at 1 by
    // then.
    RunReal(1.9);
    EXPECT_FALSE(game->IsInvoking("LoadScene"));
    RunReal(0.15);
    EXPECT_TRUE(game->IsInvoking("LoadScene"));
    EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
  }
}

TEST_F(WinTest, VoiceOnlyWithSoundsOnAndClearedWhenSwitchedOff) {
  win->voices = {"voices/win_1"};
  engine.store().SetInt("GameSounds", 0);
  Start();
  auto* audio = win->object().GetComponent<AudioSource>();
  win->Open();
  EXPECT_FALSE(audio->IsPlaying());
  win->OffAll();
  EXPECT_FALSE(audio->HasClip());
  // Other taps after the dialog is gone reach nothing.
  Tap(win->close);
  // The key is written by a handled tap on close, so its absence shows that OffAll stopped the
  // dialog from listening.
  EXPECT_FALSE(engine.store().HasKey("LoadFromGame"));
}

class LoseTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    lose = MakeDialog<AlertLose>("Lose");
    loseSound = lose->object().AddComponent<AudioSource>();
    lose->restart = Button(*lose, "restart");
    lose->upgrade = Button(*lose, "upgrade");
    lose->buy_weapon = Button(*lose, "buy_weapon");
    lose->exit = Button(*lose, "exit");
    lose->show_AD_btn = Button(*lose, "show_AD_btn");
    lose->show_AD_btn_GRAY = Button(*lose, "show_AD_btn_GRAY");
    lose->moneyManager.Set(purse->object().Ref(), purse);
  }
  AlertLose* lose = nullptr;
  AudioSource* loseSound = nullptr;
};

TEST_F(LoseTest, ItsSoundFollowsTheSoundSetting) {
  for (int sounds : {0, 1}) {
    SCOPED_TRACE(sounds);
    engine.store().SetInt("GameSounds", sounds);
    // The setting is stored before the dialog is built and opened, and it survives SetUp because
    // the store belongs to the engine.
    SetUp();
    Start();
    lose->Open();
    EXPECT_EQ(loseSound->enabled(), sounds == 1);
    EXPECT_TRUE(lose->show_AD_btn_GRAY->activeSelf());
    // One frame passes before this check, so the button must also stay hidden once the dialog has
    // been updated.
    engine.Frame();
    EXPECT_FALSE(lose->show_AD_btn->activeSelf());
  }
}

TEST_F(LoseTest, ButtonsRestartOrLeaveForTheMenu) {
  // A value of -1 stands for restart, which writes no LoadFromGame and schedules StartGame. The
  // others are the saved values, and 0 for exit is a real one, hence the test for value >= 0
  // below.
  const std::pair<const char*, int> cases[] = {
      {"restart", -1}, {"upgrade", 2}, {"buy_weapon", 1}, {"exit", 0}};
  for (const auto& [button, value] : cases) {
    SCOPED_TRACE(button);
    // Without this the value saved by the previous button would still be there, and the -1 default
    // could not show that a key is missing.
    engine.store().DeleteAll();
    SetUp();
    Start();
    lose->Open();
    RunReal(0.4);
    Tap(lose->object().Child(button)->Ref());
    EXPECT_EQ(engine.store().GetInt("LoadFromGame", -1), value);
    // 57 frames, just short of the one-second delay; the 6 frames after them carry it past.
    RunReal(0.95);
    EXPECT_FALSE(game->IsInvoking("StartGame"));
    EXPECT_FALSE(game->IsInvoking("LoadScene"));
    RunReal(0.1);
    EXPECT_EQ(game->IsInvoking("StartGame"), value < 0);
    EXPECT_EQ(game->IsInvoking("LoadScene"), value >= 0);
    EXPECT_FALSE(lose->object().activeSelf());
  }
}

}  // namespace
}  // namespace zh::testing_dialogs
