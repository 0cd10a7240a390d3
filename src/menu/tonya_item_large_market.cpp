/*
 * Keeps one weapon card of the large market in step with the store and passes its data to the
 * shared dialog. CheckState works out isBought and currentUpgrade and sets the icons from them;
 * OnTap relies on those two values, so CheckState has to run after each change in the store. Super
 * cards take a shorter path in both methods, without levels, prices or icons. Describe adds checks
 * that a card's lists are long enough for the indexing done in OnTap.
 */
#include "menu/tonya_item_large_market.h"

#include "dialogs/alert_upgrage_or_buy.h"
#include "fight/saved_state.h"
#include "menu/menu_helpers.h"
#include "menu/tonya_market_large.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

void TonyaItemLargeMarket::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

void TonyaItemLargeMarket::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void TonyaItemLargeMarket::HideAllUpgradeIcons() {
  menu::Show(lock_icon, false);
  menu::Show(upgradeBack, false);
  menu::Show(plus_icon, false);
  for (const ObjectRef& pip : upgradeLevels) menu::Show(pip, false);
}

void TonyaItemLargeMarket::CheckState() {
  isBought = false;
  currentUpgrade = 0;
  // A super card reads nothing from the store here: isBought stays false, currentUpgrade stays 0,
  // and its icons are left alone.
  if (isSuper) {
    if (auto* box = object().GetComponent<BoxCollider>()) box->SetEnabled(true);
    return;
  }
  // Everything goes off first, so the branches below only need to switch on what applies and no
  // icon from an earlier state remains.
  HideAllUpgradeIcons();
  const Store& store = engine().store();
  const ItemKeys keys = SavedState::Item(nameInPlayerPrefs);
  if (store.GetInt(keys.owned) != 1) {
    menu::Show(lock_icon, true);
    return;
  }
  isBought = true;
  menu::Show(upgradeBack, true);
  // Bought but with no upgrade key: currentUpgrade stays 0, and neither pips nor plus show.
  if (!store.HasKey(keys.upgrade)) return;
  // The clamp keeps the level between 0 and 3, which OnTap depends on when it indexes prices and
  // damages. A level of 2 lights pips 0 and 1 and shows the plus; at 3 all the pips light and the
  // plus stays off.
  currentUpgrade = SavedState::ReadClamped(store, keys.upgrade, 0, kLevels);
  for (int i = 0; i < currentUpgrade && i < static_cast<int>(upgradeLevels.size()); ++i)
    menu::Show(upgradeLevels[static_cast<size_t>(i)], true);
  if (currentUpgrade != kLevels) menu::Show(plus_icon, true);
}

void TonyaItemLargeMarket::OnTap(const GestureEvent& e) {
  // The handler is told of taps on other objects too, so each card picks out its own.
  if (e.Picked() != &object()) return;
  AlertUpgrageOrBuy* alert = alertBuy.get();
  if (!alert) return;
  // The market on its way out opens no dialog over the map.
  if (TonyaMarketLarge* market = alert->market.get(); market && market->closing()) return;
  auto setText = [](const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->text = text;
  };
  setText(alert->nameLabel, weaponName);
  setText(alert->descriptionLabel, description);
  alert->isSuper = isSuper;
  // The dialog is shared by the cards, so it is told which one it now speaks for.
  alert->currentItem.Set(object().Ref(), this);
  if (isSuper) {
    alert->Open();
    return;
  }
  // A fully upgraded weapon has nothing left to sell. Returning here also protects the indexing
  // below: at level 3, next would be 4, past the last of the four damages.
  if (currentUpgrade == kLevels) return;
  alert->itemIsBought = isBought;
  alert->farWeapon = farWeapon;
  const std::string base = std::to_string(damages[0]);
  if (isBought) {
    const size_t next = static_cast<size_t>(currentUpgrade) + 1;
    // Both figures are measured from level 0, not from the current level. With damages 10, 14, 18,
    // 25 and currentUpgrade 1, next is 2 and the label reads "10+8".
    setText(alert->damageLabel, base + "+" + std::to_string(damages[next] - damages[0]));
    // Indexed by the current level, not by next, because the purchase itself has its price in
    // priceInCoins: entry 0 pays for the step from level 0 to 1.
    setText(alert->priceLabel, std::to_string(pricesForUpgrades[static_cast<size_t>(currentUpgrade)]));
    // Speed is optional. Its values are expected to fall with the level, and the label shows the
    // total drop: 9, 8, 7, 5 at level 1 gives "9-2 сек".
    if (!speed.empty())
      setText(alert->speedLabel,
              std::to_string(speed[0]) + "-" + std::to_string(speed[0] - speed[next]) + " сек");
  } else {
    setText(alert->damageLabel, base);
    setText(alert->priceLabel, std::to_string(priceInCoins));
    if (!speed.empty()) setText(alert->speedLabel, std::to_string(speed[0]) + " сек");
  }
  alert->Open();
}

namespace {

// A super power has no levels, so its cards leave the upgrade tables and pips out.
std::string ForUpgrades(const TonyaItemLargeMarket& m, size_t held, size_t needed, const char* what) {
  // An empty string means no complaint. Longer lists pass as well; a list of 2 prices gives "holds
  // 2 prices; it needs 3".
  if (m.isSuper || held >= needed) return "";
  return "holds " + std::to_string(held) + " " + what;
}

std::string ForUpgrades(const TonyaItemLargeMarket& m, const ObjectRef& part) {
  // The condition groups as (m.isSuper || part), so a super card passes whether or not the part is
  // set.
  return m.isSuper || part ? "" : "is not set";
}

}  // namespace

void TonyaItemLargeMarket::Describe(TypeBuilder<TonyaItemLargeMarket>& t) {
  t.Field("weaponType", &TonyaItemLargeMarket::weaponType)
      .Required("alertBuy", &TonyaItemLargeMarket::alertBuy)
      .Field("farWeapon", &TonyaItemLargeMarket::farWeapon)
      .Field("isSuper", &TonyaItemLargeMarket::isSuper)
      .Field("nameInPlayerPrefs", &TonyaItemLargeMarket::nameInPlayerPrefs)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) -> std::string {
        // A super card may go without a key, since CheckState returns before using it.
        return m.nameInPlayerPrefs.empty() && !m.isSuper ? "is empty" : "";
      })
      .Field("priceInCoins", &TonyaItemLargeMarket::priceInCoins)
      .Field("pricesForUpgrades", &TonyaItemLargeMarket::pricesForUpgrades)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) {
        return ForUpgrades(m, m.pricesForUpgrades.size(), kLevels, "prices; it needs 3");
      })
      .Field("weaponName", &TonyaItemLargeMarket::weaponName)
      .Field("description", &TonyaItemLargeMarket::description)
      .Field("numberInIcons", &TonyaItemLargeMarket::numberInIcons)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) -> std::string {
        const AlertUpgrageOrBuy* alert = m.alertBuy.get();
        // The sign is tested before the cast, as a negative number would turn into a huge size_t.
        // With no dialog there is nothing to compare with, and alertBuy is already marked
        // Required.
        if (!alert || (m.numberInIcons >= 0 && static_cast<size_t>(m.numberInIcons) < alert->icons.size()))
          return "";
        return std::to_string(m.numberInIcons) + " is not one of the dialog's " +
               std::to_string(alert->icons.size()) + " pictures";
      })
      // Levels 0 to 3 each need their values, and every upgrade its price and pip.
      .Field("damages", &TonyaItemLargeMarket::damages)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) {
        return ForUpgrades(m, m.damages.size(), kDamages, "values; it needs 4");
      })
      .Field("speed", &TonyaItemLargeMarket::speed)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) {
        // An empty list is accepted because OnTap then leaves the speed label out; a partly filled
        // one would be indexed past its end.
        return m.speed.empty() ? "" : ForUpgrades(m, m.speed.size(), kDamages, "values; it needs 4 or none");
      })
      .Field("lock_icon", &TonyaItemLargeMarket::lock_icon)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) { return ForUpgrades(m, m.lock_icon); })
      .Field("upgradeBack", &TonyaItemLargeMarket::upgradeBack)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) { return ForUpgrades(m, m.upgradeBack); })
      .Field("upgradeLevels", &TonyaItemLargeMarket::upgradeLevels)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) {
        return ForUpgrades(m, m.upgradeLevels.size(), kLevels, "pips; it needs 3");
      })
      .Field("plus_icon", &TonyaItemLargeMarket::plus_icon)
      .Check([](const TonyaItemLargeMarket& m, const Scene&) { return ForUpgrades(m, m.plus_icon); })
      .Field("superActive", &TonyaItemLargeMarket::superActive)
      .Field("currentUpgrade", &TonyaItemLargeMarket::currentUpgrade)
      .Field("isBought", &TonyaItemLargeMarket::isBought)
      .Method("CheckState", &TonyaItemLargeMarket::CheckState)
      .Method("HideAllUpgradeIcons", &TonyaItemLargeMarket::HideAllUpgradeIcons);
}

}  // namespace zh
