#include "fight/saved_state.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/store.h"

namespace zh {

ItemKeys SavedState::Item(const std::string& storeName) {
  return {storeName, storeName + "Upgrade", storeName + "Damage", storeName + "Speed"};
}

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
  if (store.HasKey(kFirst)) return false;
  for (const auto& [key, value] : SeedList()) store.SetInt(key, value);
  store.Save();
  return true;
}

int SavedState::ReadClamped(const Store& store, const std::string& key, int lo, int hi) {
  int v = store.GetInt(key, 0);
  if (v >= lo && v <= hi) return v;
  int c = std::clamp(v, lo, hi);
  Log::Once("saved-range:" + key, "*** saved \"" + key + "\" = " + std::to_string(v) +
                                      " is out of range, read as " + std::to_string(c));
  return c;
}

bool SavedState::MusicOn(const Store& store) { return store.GetInt(kGameMusic, 0) == 1; }
bool SavedState::SoundsOn(const Store& store) { return store.GetInt(kGameSounds, 0) == 1; }

}  // namespace zh
