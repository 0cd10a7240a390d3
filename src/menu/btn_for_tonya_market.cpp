/*
 * Shows or hides a marker object according to whether the market items of its weapon group are
 * bought and fully upgraded.
 */
#include "menu/btn_for_tonya_market.h"

#include "menu/tonya_item_large_market.h"
#include "menu/tonya_market_large.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void BtnForTonyaMarket::CheckWeaponsStatus() {
  TonyaMarketLarge* m = market.get();
  if (!m) return;
  // allBought starts true and one unbought item clears it; someToUpgrade works the other way
  // round. For a group with items exactly one of the three types shows: one bought and one
  // unbought item give BUY, whatever their upgrades.
  bool any = false, allBought = true, someToUpgrade = false;
  for (const Ref<TonyaItemLargeMarket>& ref : m->marketItems) {
    const TonyaItemLargeMarket* item = ref.get();
    if (!item || item->weaponType != weaponsType) continue;
    any = true;
    allBought = allBought && item->isBought;
    someToUpgrade = someToUpgrade || item->currentUpgrade < TonyaItemLargeMarket::kLevels;
  }
  bool show = false;
  switch (type) {
    case BtnType::BUY:
      show = any && !allBought;
      break;
    case BtnType::UPGRADE:
      show = any && allBought && someToUpgrade;
      break;
    case BtnType::DONE:
      show = allBought && !someToUpgrade;  // an empty group counts as done
      break;
  }
  // This switches the marker's own object, and nothing in the class calls the check, so a hidden
  // marker returns only when outside code calls it again.
  object().SetActive(show);
}

void BtnForTonyaMarket::Describe(TypeBuilder<BtnForTonyaMarket>& t) {
  t.Field("type", &BtnForTonyaMarket::type)
      .Field("weaponsType", &BtnForTonyaMarket::weaponsType)
      .Required("market", &BtnForTonyaMarket::market)
      .Method("CheckWeaponsStatus", &BtnForTonyaMarket::CheckWeaponsStatus);
}

}  // namespace zh
