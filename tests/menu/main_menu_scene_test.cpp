// The shipped menu, played headless: its start, the rate prompt, the way back from a fight, the back
// button, the costume sheets and the window chain.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "dialogs/social_share.h"
#include "enemy/zhovrak.h"
#include "fight/money_manager.h"
#include "menu/menu_fixture.h"
#include "platform/camera.h"
#include "platform/scene_loader.h"
#include "weapons/punch.h"

namespace zh::test {
namespace {

using MenuScene = MenuTest;

TEST_F(MenuScene, AFreshStoreIsSeededAndTheMeleeTuningIsTheFirstLevel) {
  // The tuning lives in statics, so 9 stands in for leftovers of an earlier fight; the start must
  // overwrite all four.
  Punch::timeForPunch = 9, Punch::strengthInd = 9, Punch::numberOfPunches = 9, Punch::delayForRest = 9;
  Enter();
  EXPECT_EQ(store().GetInt("First"), 1);
  EXPECT_EQ(store().GetInt("Onion"), 1);
  EXPECT_EQ(store().GetInt("OnionSpeed"), 1);
  EXPECT_EQ(store().GetInt("OnionDamage"), 2);
  EXPECT_EQ(store().GetInt("GameMusic"), 1);
  EXPECT_EQ(store().GetInt("GameSounds"), 1);
  // The default of -1 tells a written 0 from a key that was never set.
  EXPECT_EQ(store().GetInt("GameMoney", -1), 0);
  EXPECT_EQ(store().GetInt("LoadFromScene", -1), 0);
  EXPECT_FALSE(store().HasUnsavedChanges());
  EXPECT_FLOAT_EQ(Punch::timeForPunch, 0.8f);
  EXPECT_FLOAT_EQ(Punch::strengthInd, 1.0f);
  EXPECT_EQ(Punch::numberOfPunches, 3);
  EXPECT_FLOAT_EQ(Punch::delayForRest, 3.0f);
  EXPECT_FALSE(Tappable(menu->play)) << "Play waits for the fade-in";
  Run(1.1);
  EXPECT_TRUE(Tappable(menu->play));
  EXPECT_FALSE(Active(menu->pixel));
}

TEST_F(MenuScene, ASeededStoreIsNeverSeededAgainButTheOnionIsAlwaysOwned) {
  store().SetInt("First", 1);
  store().SetInt("GameMoney", 70);
  store().SetInt("Onion", 0);
  store().SetInt("Speed", 2);
  Enter();
  EXPECT_EQ(store().GetInt("GameMoney"), 70);
  // First is already 1, so the seeding is skipped and the missing music key stays missing. The
  // onion is repaired from 0 to 1 all the same, outside that one-time step.
  EXPECT_FALSE(store().HasKey("GameMusic"));
  EXPECT_EQ(store().GetInt("Onion"), 1);
  // Speed 2 gives 0.6, against 0.8 on a fresh store.
  EXPECT_FLOAT_EQ(Punch::timeForPunch, 0.6f) << "the saved skill level feeds the tuning";
  EXPECT_EQ(MoneyManager::gameMoney, 70);
}

TEST_F(MenuScene, TwoHouseCostumesBeatenOpenTheLakeAtTheNextStart) {
  Enter();
  store().SetInt("OpenLevels", 2);
  // Writing the costume count opens nothing by itself; the lake is opened by the next start, which
  // also saves it.
  ASSERT_EQ(store().GetInt("LakeIsOpen"), 0);
  Enter();
  EXPECT_EQ(store().GetInt("LakeIsOpen"), 1);
  EXPECT_FALSE(store().HasUnsavedChanges());
}

TEST_F(MenuScene, TheRatePromptComesEveryThirdStartUntilRated) {
  // The count is kept in the store across starts, so the prompt is due at starts 3, 6 and 9 and at
  // no other.
  for (int start = 1; start <= 9; ++start) {
    Enter();
    Run(1.1);
    EXPECT_EQ(menu->alertRateUs->object().activeSelf(), start % 3 == 0) << "start " << start;
  }
  store().SetInt("IsRated", 1);
  // Once rated, the starts are no longer counted either. The four that follow include the twelfth,
  // where the prompt would otherwise be due.
  const int counter = store().GetInt("JustCounter");
  for (int start = 10; start <= 13; ++start) {
    Enter();
    Run(1.1);
    EXPECT_FALSE(menu->alertRateUs->object().activeSelf()) << "start " << start;
    EXPECT_EQ(store().GetInt("JustCounter"), counter);
  }
}

TEST_F(MenuScene, RatingWritesTheMarkAndOpensTheStorePage) {
  store().SetInt("First", 1);
  // Two starts already counted make this one the third, so the prompt comes without playing the
  // others.
  store().SetInt("JustCounter", 2);
  Enter();
  Run(1.5);
  AlertRateUs* rate = menu->alertRateUs.get();
  ASSERT_TRUE(rate->object().activeSelf());
  Tap(rate->rate_btn);
  EXPECT_EQ(store().GetInt("IsRated"), 1);
  ASSERT_EQ(engine->openedUrls().size(), 1u);
  EXPECT_EQ(engine->openedUrls().back(), SocialShare::linkAndroid());
  Run(1.1);
  EXPECT_FALSE(rate->object().activeSelf());
}

TEST_F(MenuScene, AFightsReturnOpensTheWindowItAskedForAndPlayNeverWakes) {
  // Pairs the number a fight leaves in LoadFromGame with the window it must open. The two
  // numberings differ: 1 opens window 3, 2 opens 4 and 3 opens 2.
  struct Case {
    int loadFromGame;
    int window;
  } cases[] = {{1, 3}, {2, 4}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadFromGame);
    // The current window and level are statics and the store is shared by the rounds, so both are
    // cleared before each case.
    Types().ResetStatics();
    store().DeleteAll();
    Enter();
    // Set after the first start and before the second, which plays the return from the fight.
    MainMenu::currentLevel = 2;  // the last fight was in the field
    store().SetInt("OpenLevels_Field", 1);
    store().SetInt("LoadFromGame", c.loadFromGame);
    Enter();
    // Looks at every one of the 90 frames, about 1.5 s, because Play waking for a single frame
    // would be missed by a check at the end.
    for (int f = 0; f < 90; ++f) {
      engine->Frame();
      ASSERT_FALSE(Tappable(menu->play)) << "frame " << f;
    }
    EXPECT_EQ(MainMenu::currentWindow, c.window);
    // The request is used up: it is set back to 0, not deleted, so a later start does not open the
    // window again.
    EXPECT_EQ(store().GetInt("LoadFromGame", -1), 0);
    EXPECT_TRUE(Active(menu->generalBack)) << "the window asked for can be left";
    EXPECT_FALSE(Active(menu->mainWindow->buttons));
  }
  // The last case left the costume window open for the field. With one costume beaten there, the
  // sheets 0 and 1 are open and 2 is closed.
  LevelsWindow* levels = menu->levelsWindow.get();
  EXPECT_TRUE(Active(levels->field_icon));
  EXPECT_FALSE(Active(levels->house_icon));
  EXPECT_TRUE(Active(levels->sheets[1]));
  EXPECT_FALSE(Active(levels->sheets[2]));
  EXPECT_TRUE(Active(levels->sheets_closed[2]));
}

TEST_F(MenuScene, TheBackButtonActsOncePerTwoSecondsAndHidesItselfOnTheMap) {
  ToMap();
  ASSERT_TRUE(Active(menu->generalBack));
  Tap(menu->zhova_house);
  Run(0.7);
  ASSERT_EQ(MainMenu::currentWindow, 2);
  Tap(menu->generalBack);
  Run(0.5);
  ASSERT_EQ(MainMenu::currentWindow, 1);
  Tap(menu->generalBack);  // within 2 s of the first: nothing
  Run(0.5);
  EXPECT_EQ(MainMenu::currentWindow, 1);
  EXPECT_TRUE(Active(menu->marketsWindow->all));
  // Brings the next tap to about 2.2 s after the first one but only 1.7 s after the ignored one,
  // so an ignored tap must not start the two seconds anew.
  Run(1.2);
  Tap(menu->generalBack);
  Run(0.7);
  EXPECT_EQ(MainMenu::currentWindow, 0);
  EXPECT_FALSE(Active(menu->generalBack));
  EXPECT_TRUE(Tappable(menu->play));
}

TEST_F(MenuScene, TheSheetsFollowTheCostumesBeatenAtEachLocation) {
  const char* keys[] = {"OpenLevels", "OpenLevels_Lake", "OpenLevels_Field"};
  Enter();
  LevelsWindow* levels = menu->levelsWindow.get();
  const ObjectRef* icons[] = {&levels->house_icon, &levels->lake_icon, &levels->field_icon};
  for (int level = 0; level < 3; ++level)
    for (int beaten = 0; beaten <= 2; ++beaten) {
      SCOPED_TRACE(std::to_string(level) + " " + std::to_string(beaten));
      // With 0 beaten here the other places hold 2, and with 2 beaten they hold 0, so a sheet list
      // read from the wrong key shows up.
      for (const char* k : keys) store().SetInt(k, 2 - beaten);  // the other places must not count
      store().SetInt(keys[level], beaten);
      MainMenu::currentLevel = level;
      // Clears the sheets and icons of the round before, as the same window is shown nine times.
      levels->OffAll();
      levels->Show();
      // The first sheet is open even with nothing beaten; each costume beaten opens one more. With
      // 1 beaten, 0 and 1 are open and 2 is closed.
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Active(levels->sheets[i]), i <= beaten) << "sheet " << i;
        EXPECT_EQ(Active(levels->sheets_closed[i]), i > beaten) << "closed " << i;
        EXPECT_EQ(Active(*icons[i]), i == level);
      }
    }
}

TEST_F(MenuScene, AChosenCostumeStartsOneFightWhateverIsTappedAfter) {
  store().SetInt("First", 1);
  store().SetInt("OpenLevels", 2);
  ToMap();
  Tap(menu->zhova_house);
  Run(0.7);
  // Kept to tell by pointer when the menu has been replaced.
  Scene* menuScene = engine->scene();
  Tap(menu->m8);
  // The curtain covers the sheets now; taps that still reach them choose nothing more.
  TapEvent(menu->o10);
  TapEvent(menu->m9);
  TapEvent(menu->generalBack);
  // The role is fixed by the first tap, on m8, and the later ones must not change it while the
  // curtain closes.
  EXPECT_EQ(Zhovrak::currentRole, 0);
  // The fight loads between 1.0 and 1.3 s after the choice: the menu is still there at the first
  // check and gone at the second.
  Run(1.0);
  EXPECT_EQ(engine->scene(), menuScene);
  Run(0.3);
  ASSERT_EQ(engine->scene()->name(), "GameScene");
  Scene* fight = engine->scene();
  EXPECT_EQ(Zhovrak::currentRole, 0);
  EXPECT_EQ(MainMenu::currentLevel, 0);
  Run(0.5);
  // Compares the scene itself, since a second load of the same fight would have the same name.
  EXPECT_EQ(engine->scene(), fight) << "no second load";
}

TEST_F(MenuScene, TapsOnAWindowThatSlidesAwayOpenNoSecondWindow) {
  ToMap();
  Tap(menu->zhova_house);
  // No time is run between these taps, so they arrive while the map is still sliding away. Only
  // the first tap may choose a window.
  TapEvent(menu->tonya_house);
  TapEvent(menu->yoga_house);
  TapEvent(menu->generalBack);
  Run(0.8);
  EXPECT_EQ(MainMenu::currentWindow, 2);
  EXPECT_TRUE(Active(menu->levelsWindow->levels));
  EXPECT_FALSE(Active(menu->tonyaLargeWindow->topPart));
  EXPECT_FALSE(Active(menu->upgradesWindow->other));
  EXPECT_FALSE(Active(menu->mainWindow->buttons));
  // Once the next window is in, its taps count again.
  Tap(menu->generalBack);
  Run(0.7);
  EXPECT_EQ(MainMenu::currentWindow, 1);
}

TEST_F(MenuScene, TheWindowsChainAndEachBackLeadsToTheMap) {
  ToMap();
  struct Case {
    ObjectRef place;
    int window;
  };
  for (const Case& c : {Case{menu->tonya_house, 3}, Case{menu->yoga_house, 4}, Case{menu->zhova_house, 2}}) {
    // The previous back tap is only about 1.4 s old by the time of the next one, two runs of 0.7
    // s, and would make it count for nothing without this wait.
    Run(2);  // the back button's guard
    Tap(c.place);
    Run(0.7);
    EXPECT_EQ(MainMenu::currentWindow, c.window);
    EXPECT_FALSE(Active(menu->marketsWindow->all));
    EXPECT_TRUE(Active(menu->generalBack));
    Tap(menu->generalBack);
    Run(0.7);
    EXPECT_EQ(MainMenu::currentWindow, 1);
    EXPECT_TRUE(Active(menu->marketsWindow->all));
  }
}

TEST_F(MenuScene, TheOutsideLinksOpenTheirSettings) {
  Enter();
  Run(1.1);
  MainWindow* title = menu->mainWindow.get();
  (void)title;
  for (const ObjectRef* b : {&menu->ok_but, &menu->vk_but, &menu->site_but, &menu->tel_but}) Tap(*b);
  // Listed in the order of the taps. Comparing the whole list also catches a link opened twice or
  // not at all.
  const std::vector<std::string> want = {SocialShare::Setting("okPage"), SocialShare::Setting("vkPage"),
                                         SocialShare::Setting("sitePage"),
                                         SocialShare::Setting("facebookPage")};
  EXPECT_EQ(engine->openedUrls(), want);
  EXPECT_EQ(MainMenu::currentWindow, 0) << "a link leaves the menu where it is";
}

// The shipped menu with one thing broken: each fails the load and the message names it.
TEST_F(MenuScene, AMenuWithAWindowMissingAShortSheetListOrAnUnknownLinkDoesNotLoad) {
  // Returns a reference into the scene's JSON, so an erase or assignment in a row below changes
  // the scene that is then loaded.
  auto component =
      [](nlohmann::ordered_json & scene, const std::string& object, const std::string& type) -> auto& {
    for (auto& o : scene["objects"])
      if (o["name"] == object) return o["components"][type];
    // An object name that no longer exists stops the test here, rather than leaving the scene
    // unbroken.
    throw std::runtime_error("no " + object);
  };
  // Each row holds a label, the one edit that breaks the menu, and the pieces of text that the
  // error must contain. Erasing one of three sheets, for example, must be reported as "holds 2".
  ExpectEachRefused({
      {"no levels window",
       [&](auto& j) { component(j, "MainMenu", "MainMenu").erase("levelsWindow"); },
       {"(MainMenu)", "field \"levelsWindow\": is not set"}},
      {"two sheets",
       [&](auto& j) { component(j, "Levels", "LevelsWindow")["sheets"].erase(2); },
       {"(Levels)", "LevelsWindow", "field \"sheets\": holds 2"}},
      {"two closed sheets",
       [&](auto& j) { component(j, "Levels", "LevelsWindow")["sheets_closed"].erase(0); },
       {"field \"sheets_closed\": holds 2"}},
      {"an unknown link",
       [&](auto& j) { component(j, "MainMenu", "MainMenu")["vk_link"] = "vkontakte"; },
       {"no link setting \"vkontakte\""}},
      {"a setting that is not a link",
       [&](auto& j) { component(j, "MainMenu", "MainMenu")["ok_link"] = "appId"; },
       {"\"appId\""}},
  });
}

}  // namespace
}  // namespace zh::test
