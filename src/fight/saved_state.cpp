/*
 * Holds the rules for what the saved game may contain: it writes the first-run values, bounds
 * reads that fall outside their range, and tells which values a key accepts and whether its value
 * may only grow. Those last two questions take the same path: a table of fixed keys is tried
 * first, then the key is split into a store name and a suffix. The Store is passed in by the
 * caller, and the static tables are built on first use and not changed afterwards.
 */
#include "fight/saved_state.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/log.h"
#include "platform/store.h"

namespace zh {

// "Onion" gives "OnionUpgrade", "OnionDamage" and "OnionSpeed". SplitItemKey takes the same three
// endings off again, so a suffix changed here must change there too, or KeyRange no longer knows
// the key.
ItemKeys SavedState::Item(const std::string& storeName) {
  return {storeName, storeName + "Upgrade", storeName + "Damage", storeName + "Speed"};
}

// SeedIfFresh writes these only to a store without "First", so a key added here does not reach a
// save that was seeded earlier.
const std::vector<std::pair<const char*, int>>& SavedState::SeedList() {
  // The order is the order a device has always written them in.
  static const std::vector<std::pair<const char*, int>> list{
      {"OnionSpeed", 1},     {"OnionDamage", 2}, {kLakeIsOpen, 0}, {kFieldIsOpen, 0},   {kOpenLevelsLake, 0},
      {kOpenLevelsField, 0}, {kGameMusic, 1},    {kGameSounds, 1}, {"OnionUpgrade", 0}, {kLoadFromGame, 0},
      {kFirst, 1},           {kCoinsCount, 0},   {kSpeed, 0},      {kStrength, 0},      {kGuard, 0},
      {kEndurance, 0},       {kSuperPunch, 0},   {kGameMoney, 0},  {kOpenLevels, 0},    {kTotalMoney, 0},
      {kJustCounter, 0},
  };
  return list;
}

bool SavedState::SeedIfFresh(Store& store) {
  // "First" is itself in the list, so the loop below makes the next call stop here. Until then
  // each listed key is overwritten, even one that already has a value.
  if (store.HasKey(kFirst)) return false;
  for (const auto& [key, value] : SeedList()) store.SetInt(key, value);
  store.Save();
  return true;
}

// lo must not be above hi, as std::clamp requires. An absent key reads as 0 and is then held to
// the range like a stored value. A skill level saved as 9 and read with 0..5 comes back as 5, and
// -1 comes back as 0.
int SavedState::ReadClamped(const Store& store, const std::string& key, int lo, int hi) {
  int v = store.GetInt(key, 0);
  if (v >= lo && v <= hi) return v;
  int c = std::clamp(v, lo, hi);
  Log::Once("saved-range:" + key, "*** saved \"" + key + "\" = " + std::to_string(v) +
                                      " is out of range, read as " + std::to_string(c));
  return c;
}

namespace {

// For values with no top of their own: the range then only keeps out negative numbers.
constexpr int kTop = std::numeric_limits<int>::max();

// A range of {1, 1} marks a flag that is either 1 or absent, so 0 is not a value to write for it.
// Switches that may also be stored as 0 have {0, 1}.
const std::map<std::string, std::pair<int, int>>& FixedRanges() {
  using S = SavedState;
  static const std::map<std::string, std::pair<int, int>> ranges{
      {S::kGameMusic, {0, 1}},
      {S::kGameSounds, {0, 1}},
      {S::kFirst, {1, 1}},
      {S::kFirstGame, {1, 1}},
      {S::kLoadFromScene, {0, 1}},
      {S::kLoadFromGame, {0, S::kMaxLoadFromGame}},
      {S::kGameMoney, {0, kTop}},
      {S::kTotalMoney, {0, kTop}},
      {S::kInfoHasSent, {1, 1}},
      {S::kCoinsCount, {0, kTop}},
      {S::kSpeed, {0, S::kMaxSkillLevel}},
      {S::kStrength, {0, S::kMaxSkillLevel}},
      {S::kEndurance, {0, S::kMaxSkillLevel}},
      {S::kGuard, {0, S::kMaxSkillLevel}},
      {S::kSuperPunch, {0, S::kMaxSkillLevel}},
      {S::kFullUpgraded, {1, 1}},
      {S::kFirstPurchase, {1, 1}},
      {S::kOpenLevels, {0, S::kMaxCostume}},
      {S::kOpenLevelsLake, {0, S::kMaxCostume}},
      {S::kOpenLevelsField, {0, S::kMaxCostume}},
      {S::kLakeIsOpen, {0, 1}},
      {S::kFieldIsOpen, {0, 1}},
      {S::kOpenM9, {1, 1}},
      {S::kOpenN10, {1, 1}},
      {S::kLakeOpenM9, {1, 1}},
      {S::kLakeOpenN10, {1, 1}},
      {S::kFieldOpenM9, {1, 1}},
      {S::kFieldOpenN10, {1, 1}},
      {S::kJustCounter, {0, 2}},
      {S::kIsRated, {1, 1}},
      {S::kIsSubscribed, {1, 1}},
      {S::kFBShared, {1, 1}},
      {S::kTWShared, {1, 1}},
      {S::kALLShared, {1, 1}},
      {S::kOnion, {1, 1}},
      {S::kBroom, {1, 1}},
  };
  return ranges;
}

// The store name an item key is made from, and which of its keys it is; false for no item key.
bool SplitItemKey(const std::string& key, const std::set<std::string>& names, std::string& suffix) {
  // The whole key is tried before its endings, so a store name that itself ends in "Speed" counts
  // as an owned flag. An empty suffix stands for that flag.
  if (names.count(key)) {
    suffix.clear();
    return true;
  }
  for (const char* s : {"Upgrade", "Damage", "Speed"}) {
    std::string tail = s;
    // The length test keeps a bare "Speed" from passing as an item with an empty name. The onion
    // is accepted even when names lacks it, so "OnionDamage" always splits into "Onion" and
    // "Damage".
    if (key.size() > tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0 &&
        (names.count(key.substr(0, key.size() - tail.size())) ||
         key.substr(0, key.size() - tail.size()) == SavedState::kOnion)) {
      suffix = tail;
      return true;
    }
  }
  return false;
}

}  // namespace

// lo and hi are written only when the result is true; on false they keep what the caller had in
// them.
bool SavedState::KeyRange(const std::string& key, const std::set<std::string>& storeNames, int& lo, int& hi) {
  if (auto it = FixedRanges().find(key); it != FixedRanges().end()) {
    lo = it->second.first;
    hi = it->second.second;
    return true;
  }
  std::string suffix;
  if (!SplitItemKey(key, storeNames, suffix)) return false;
  // With "Broom" among the store names, "BroomUpgrade" gets 0..3 and "BroomDamage" gets 0 up to
  // the largest int.
  lo = suffix.empty() ? 1 : 0;
  hi = suffix.empty() ? 1 : suffix == "Upgrade" ? kMaxItemUpgrade : kTop;
  return true;
}

bool SavedState::IsProgress(const std::string& key, const std::set<std::string>& storeNames) {
  // GameMoney is left out because spending lowers it, while TotalMoney is in.
  static const std::set<std::string> progress{
      kSpeed,         kStrength,   kEndurance,      kGuard,           kSuperPunch, kFullUpgraded,
      kFirstPurchase, kOpenLevels, kOpenLevelsLake, kOpenLevelsField, kLakeIsOpen, kFieldIsOpen,
      kTotalMoney,    kIsRated,    kIsSubscribed,   kFBShared,        kTWShared,   kALLShared,
      kFirst,         kFirstGame,  kInfoHasSent,    kOnion,           kBroom};
  if (progress.count(key)) return true;
  std::string suffix;
  // Owned flags and levels only grow; a damage or speed follows its level.
  return SplitItemKey(key, storeNames, suffix) && (suffix.empty() || suffix == "Upgrade");
}

// An absent key reads as 0, so music stays off until the seeding has stored 1.
bool SavedState::MusicOn(const Store& store) { return store.GetInt(kGameMusic, 0) == 1; }
bool SavedState::SoundsOn(const Store& store) { return store.GetInt(kGameSounds, 0) == 1; }

}  // namespace zh
