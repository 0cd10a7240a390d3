/*
 * Prepares the state a fight needs, moving it from the store into process-wide statics. Seeding
 * comes first, then saved skill levels pick entries from the tuning tables and land in Punch.
 * PrepareDirectFight runs these steps in order for a fight started without the menu, and adds the
 * lake unlock, the purse, the location and the costume.
 */
#include "menu/main_menu.h"

#include <algorithm>

#include "enemy/zhovrak.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/type_registry.h"
#include "weapons/punch.h"

namespace zh {

namespace {

// The tables are statics a script may resize; never index past what they hold.
template <class T>
T Entry(const std::vector<T>& table, int level, T fallback) {
  // An empty table keeps the caller's current value. Otherwise the nearest entry is used: level 5
  // in a table of four gives index 3.
  if (table.empty()) return fallback;
  return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

}  // namespace

void MenuStartSeeding(Store& store) {
  // SeedIfFresh looks only at "First", so writing the onion beforehand does not stop the seeding.
  // On a store already seeded, this write is not flushed here.
  store.SetInt(SavedState::kOnion, 1);
  SavedState::SeedIfFresh(store);
}

void SetValues(const Store& store) {
  int endurance = SavedState::SkillLevel(store, SavedState::kEndurance);
  int strength = SavedState::SkillLevel(store, SavedState::kStrength);
  int speed = SavedState::SkillLevel(store, SavedState::kSpeed);
  // Endurance sets two values: with the default tables, level 3 gives a rest delay of 1.5 and 4
  // punches.
  Punch::delayForRest = Entry(MainMenu::delaysForRest, endurance, Punch::delayForRest);
  Punch::numberOfPunches = Entry(MainMenu::numbersOfPunches, endurance, Punch::numberOfPunches);
  Punch::strengthInd = Entry(MainMenu::strengthInds, strength, Punch::strengthInd);
  Punch::timeForPunch = Entry(MainMenu::timesForPunches, speed, Punch::timeForPunch);
  MainMenu::coinsCount = store.GetInt(SavedState::kCoinsCount, 0);
}

int LevelOfScene(const std::string& sceneName) {
  if (sceneName == "GameScene") return 0;
  if (sceneName == "GameSceneLake") return 1;
  if (sceneName == "GameSceneField") return 2;
  return -1;
}

void PrepareDirectFight(Engine& engine, int costume, const std::string& sceneName) {
  Store& store = engine.store();
  MenuStartSeeding(store);
  SetValues(store);
  // 2 is the highest count, so the lake opens once the last house costume is beaten. A larger
  // saved number is read as 2 and passes as well.
  if (SavedState::CostumesBeaten(store, SavedState::kOpenLevels) == 2) {
    store.SetInt(SavedState::kLakeIsOpen, 1);
    store.Save();
  }
  MoneyManager::GetMoney(store);
  store.SetInt(SavedState::kLoadFromScene, 0);
  store.Save();
  MainMenu::currentWindow = 0;
  int level = LevelOfScene(sceneName);
  // An unknown scene name gives -1 and leaves the current location as it was.
  if (level >= 0) MainMenu::currentLevel = level;
  // A costume of 7 becomes 2 and -1 becomes 0, and the change is logged.
  int role = std::clamp(costume, 0, SavedState::kMaxCostume);
  if (role != costume)
    Log::Write("*** costume " + std::to_string(costume) + " is not 0..2, using " + std::to_string(role));
  Zhovrak::currentRole = role;
}

void MainMenu::Describe(TypeBuilder<MainMenu>& t) {
  t.Static("currentLevel", &MainMenu::currentLevel)
      .Static("currentWindow", &MainMenu::currentWindow)
      .Static("timeForWindows", &MainMenu::timeForWindows)
      .Static("coinsCount", &MainMenu::coinsCount)
      .Static("delaysForRest", &MainMenu::delaysForRest)
      .Static("numbersOfPunches", &MainMenu::numbersOfPunches)
      .Static("strengthInds", &MainMenu::strengthInds)
      .Static("timesForPunches", &MainMenu::timesForPunches);
}

}  // namespace zh
