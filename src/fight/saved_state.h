// The saved game state: every key the game keeps in the store, the first-run seeding, item keys and safe
// reads.
#pragma once

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zh {

class Store;

// Keys an item (weapon or shop item) keeps under its store name.
struct ItemKeys {
  std::string owned;    // 1 or absent
  std::string upgrade;  // 0..3, absent = 0
  std::string damage;
  std::string speed;
};

class SavedState {
 public:
  // Settings.
  static constexpr const char* kGameMusic = "GameMusic";
  static constexpr const char* kGameSounds = "GameSounds";
  // Flow between scenes.
  static constexpr const char* kFirst = "First";
  static constexpr const char* kFirstGame = "FirstGame";
  static constexpr const char* kLoadFromScene = "LoadFromScene";
  static constexpr const char* kLoadFromGame = "LoadFromGame";
  // Coins.
  static constexpr const char* kGameMoney = "GameMoney";
  static constexpr const char* kTotalMoney = "TotalMoney";
  static constexpr const char* kInfoHasSent = "InfoHasSent";
  static constexpr const char* kCoinsCount = "CoinsCount";
  // Heroine skills, levels 0..5.
  static constexpr const char* kSpeed = "Speed";
  static constexpr const char* kStrength = "Strength";
  static constexpr const char* kEndurance = "Endurance";
  static constexpr const char* kGuard = "Guard";
  static constexpr const char* kSuperPunch = "SuperPunch";
  static constexpr const char* kFullUpgraded = "FullUpgraded";
  static constexpr const char* kFirstPurchase = "FirstPurchase";
  // Progress per location: costumes beaten 0..2, locations unlocked.
  static constexpr const char* kOpenLevels = "OpenLevels";
  static constexpr const char* kOpenLevelsLake = "OpenLevels_Lake";
  static constexpr const char* kOpenLevelsField = "OpenLevels_Field";
  static constexpr const char* kLakeIsOpen = "LakeIsOpen";
  static constexpr const char* kFieldIsOpen = "FieldIsOpen";
  // Costume reward markers (presence).
  static constexpr const char* kOpenM9 = "OpenM9";
  static constexpr const char* kOpenN10 = "OpenN10";
  static constexpr const char* kLakeOpenM9 = "LAKE_OpenM9";
  static constexpr const char* kLakeOpenN10 = "LAKE_OpenN10";
  static constexpr const char* kFieldOpenM9 = "FIELD_OpenM9";
  static constexpr const char* kFieldOpenN10 = "FIELD_OpenN10";
  // Rating and rewards.
  static constexpr const char* kJustCounter = "JustCounter";
  static constexpr const char* kIsRated = "IsRated";
  static constexpr const char* kIsSubscribed = "IsSubscribed";
  static constexpr const char* kFBShared = "FBShared";
  static constexpr const char* kTWShared = "TWShared";
  static constexpr const char* kALLShared = "ALLShared";
  // Store names fixed by the game itself; the others are scene data.
  static constexpr const char* kOnion = "Onion";
  static constexpr const char* kBroom = "Broom";

  static constexpr int kMaxSkillLevel = 5;
  static constexpr int kMaxCostume = 2;
  static constexpr int kMaxItemUpgrade = 3;
  static constexpr int kMaxLoadFromGame = 3;
  // A weapon's damage has no top; below 0 it would heal.
  static constexpr int kMaxDamage = std::numeric_limits<int>::max();

  static ItemKeys Item(const std::string& storeName);

  // What the first menu start writes, in writing order.
  static const std::vector<std::pair<const char*, int>>& SeedList();
  // Seeds a store that has never been seeded ("First" absent) and flushes; true when it did.
  static bool SeedIfFresh(Store& store);

  // A read that is going to index something: a value outside [lo, hi] (a damaged or hand-edited
  // save) is brought into range for this read only and logged once; the store is left as it is.
  static int ReadClamped(const Store& store, const std::string& key, int lo, int hi);
  static int SkillLevel(const Store& store, const std::string& key) {
    return ReadClamped(store, key, 0, kMaxSkillLevel);
  }
  static int CostumesBeaten(const Store& store, const std::string& key) {
    return ReadClamped(store, key, 0, kMaxCostume);
  }
  // Coin counts: never below 0.
  static int Coins(const Store& store, const std::string& key) {
    return ReadClamped(store, key, 0, std::numeric_limits<int>::max());
  }

  // The values the game may write under a key: the fixed keys, then the item keys of the given
  // store names (owned 1, level 0..3, damage and speed 0 and up). False for a key it does not know.
  static bool KeyRange(const std::string& key, const std::set<std::string>& storeNames, int& lo, int& hi);
  // Keys whose values only grow: progress, skills, levels, unlocks, owned items, taken rewards.
  static bool IsProgress(const std::string& key, const std::set<std::string>& storeNames);

  // "1 = on, anything else = off" settings.
  static bool MusicOn(const Store& store);
  static bool SoundsOn(const Store& store);
};

}  // namespace zh
