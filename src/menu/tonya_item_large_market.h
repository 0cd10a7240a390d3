// A weapon of grandma Tonya's market: shows from the store whether it is bought and how far it is
// upgraded, and fills and opens the buy-or-upgrade dialog when tapped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/market_types.h"
#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class AlertUpgrageOrBuy;

class TonyaItemLargeMarket : public Component {
 public:
  static void Describe(TypeBuilder<TonyaItemLargeMarket>& t);

  static constexpr int kLevels = 3;  // upgrades after the purchase
  static constexpr size_t kDamages = kLevels + 1;

  WeaponType weaponType = WeaponType::HOUSE;
  Ref<AlertUpgrageOrBuy> alertBuy;
  bool farWeapon = false;
  bool isSuper = false;
  std::string nameInPlayerPrefs;
  int priceInCoins = 0;
  std::vector<int> pricesForUpgrades;
  std::string weaponName;
  std::string description;
  int numberInIcons = 0;
  std::vector<int> damages;
  std::vector<int> speed;
  ObjectRef lock_icon;
  ObjectRef upgradeBack;
  std::vector<ObjectRef> upgradeLevels;
  ObjectRef plus_icon;
  ObjectRef superActive;
  int currentUpgrade = 0;  // computed
  bool isBought = false;   // computed

  void OnEnable() override;
  void OnDisable() override;

  void CheckState();
  void HideAllUpgradeIcons();
  void OnTap(const GestureEvent& e);

 private:
  uint64_t tapId_ = 0;
};

}  // namespace zh
