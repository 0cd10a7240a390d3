#include "menu/main_menu.h"

#include <algorithm>

#include "enemy/zhovrak.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "weapons/punch.h"

namespace zh {

namespace {

// The tables are statics a script may resize; never index past what they hold.
template <class T>
T Entry(const std::vector<T>& table, int level, T fallback) {
  if (table.empty()) return fallback;
  return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

}  // namespace

void MainMenu::ResetStatics() {
  currentLevel = 0;
  currentWindow = 0;
  timeForWindows = 0.3f;
  coinsCount = 0;
  delaysForRest = {3.0f, 2.0f, 2.0f, 1.5f, 1.5f, 1.5f};
  numbersOfPunches = {3, 3, 4, 4, 5, 6};
  strengthInds = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
  timesForPunches = {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
}

void MenuStartSeeding(Store& store) {
  store.SetInt(SavedState::kOnion, 1);
  SavedState::SeedIfFresh(store);
}

void SetValues(const Store& store) {
  int endurance = SavedState::SkillLevel(store, SavedState::kEndurance);
  int strength = SavedState::SkillLevel(store, SavedState::kStrength);
  int speed = SavedState::SkillLevel(store, SavedState::kSpeed);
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
  if (store.GetInt(SavedState::kOpenLevels, 0) == 2) {
    store.SetInt(SavedState::kLakeIsOpen, 1);
    store.Save();
  }
  MoneyManager::GetMoney(store);
  store.SetInt(SavedState::kLoadFromScene, 0);
  store.Save();
  MainMenu::currentWindow = 0;
  int level = LevelOfScene(sceneName);
  if (level >= 0) MainMenu::currentLevel = level;
  int role = std::clamp(costume, 0, SavedState::kMaxCostume);
  if (role != costume)
    Log::Write("*** costume " + std::to_string(costume) + " is not 0..2, using " + std::to_string(role));
  Zhovrak::currentRole = role;
}

}  // namespace zh
