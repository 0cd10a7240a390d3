#include "menu/tonya_item_large_market.h"

#include "dialogs/alert_upgrage_or_buy.h"
#include "fight/saved_state.h"
#include "menu/tonya_market_large.h"
#include "menu/menu_helpers.h"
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
  if (isSuper) {
    if (auto* box = object().GetComponent<BoxCollider>()) box->SetEnabled(true);
    return;
  }
  HideAllUpgradeIcons();
  const Store& store = engine().store();
  const ItemKeys keys = SavedState::Item(nameInPlayerPrefs);
  if (store.GetInt(keys.owned) != 1) {
    menu::Show(lock_icon, true);
    return;
  }
  isBought = true;
  menu::Show(upgradeBack, true);
  if (!store.HasKey(keys.upgrade)) return;
  currentUpgrade = SavedState::ReadClamped(store, keys.upgrade, 0, kLevels);
  for (int i = 0; i < currentUpgrade && i < static_cast<int>(upgradeLevels.size()); ++i)
    menu::Show(upgradeLevels[static_cast<size_t>(i)], true);
  if (currentUpgrade != kLevels) menu::Show(plus_icon, true);
}

void TonyaItemLargeMarket::OnTap(const GestureEvent& e) {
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
  alert->currentItem.Set(object().Ref(), this);
  if (isSuper) {
    alert->Open();
    return;
  }
  if (currentUpgrade == kLevels) return;
  alert->itemIsBought = isBought;
  alert->farWeapon = farWeapon;
  const std::string base = std::to_string(damages[0]);
  if (isBought) {
    const size_t next = static_cast<size_t>(currentUpgrade) + 1;
    setText(alert->damageLabel, base + "+" + std::to_string(damages[next] - damages[0]));
    setText(alert->priceLabel, std::to_string(pricesForUpgrades[static_cast<size_t>(currentUpgrade)]));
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

void TonyaItemLargeMarket::Describe(TypeBuilder<TonyaItemLargeMarket>& t) {
  t.Field("weaponType", &TonyaItemLargeMarket::weaponType)
      .Field("alertBuy", &TonyaItemLargeMarket::alertBuy)
      .Field("farWeapon", &TonyaItemLargeMarket::farWeapon)
      .Field("isSuper", &TonyaItemLargeMarket::isSuper)
      .Field("nameInPlayerPrefs", &TonyaItemLargeMarket::nameInPlayerPrefs)
      .Field("priceInCoins", &TonyaItemLargeMarket::priceInCoins)
      .Field("pricesForUpgrades", &TonyaItemLargeMarket::pricesForUpgrades)
      .Field("weaponName", &TonyaItemLargeMarket::weaponName)
      .Field("description", &TonyaItemLargeMarket::description)
      .Field("numberInIcons", &TonyaItemLargeMarket::numberInIcons)
      .Field("damages", &TonyaItemLargeMarket::damages)
      .Field("speed", &TonyaItemLargeMarket::speed)
      .Field("lock_icon", &TonyaItemLargeMarket::lock_icon)
      .Field("upgradeBack", &TonyaItemLargeMarket::upgradeBack)
      .Field("upgradeLevels", &TonyaItemLargeMarket::upgradeLevels)
      .Field("plus_icon", &TonyaItemLargeMarket::plus_icon)
      .Field("superActive", &TonyaItemLargeMarket::superActive)
      .Field("currentUpgrade", &TonyaItemLargeMarket::currentUpgrade)
      .Field("isBought", &TonyaItemLargeMarket::isBought)
      .Method("CheckState", &TonyaItemLargeMarket::CheckState)
      .Method("HideAllUpgradeIcons", &TonyaItemLargeMarket::HideAllUpgradeIcons)
      .Check([](const TonyaItemLargeMarket& m, std::vector<std::string>& problems) {
        RequireSet(problems, {{"alertBuy", static_cast<bool>(m.alertBuy)}});
        if (const AlertUpgrageOrBuy* alert = m.alertBuy.get();
            alert && (m.numberInIcons < 0 || static_cast<size_t>(m.numberInIcons) >= alert->icons.size()))
          problems.push_back("\"numberInIcons\" " + std::to_string(m.numberInIcons) +
                             " is not one of the dialog's " + std::to_string(alert->icons.size()) +
                             " pictures");
        if (m.isSuper) return;
        // Levels 0 to 3 each need their values, and every upgrade its price.
        if (m.damages.size() < kDamages)
          problems.push_back("\"damages\" holds " + std::to_string(m.damages.size()) + " values; it needs 4");
        if (!m.speed.empty() && m.speed.size() < kDamages)
          problems.push_back("\"speed\" holds " + std::to_string(m.speed.size()) +
                             " values; it needs 4 or none");
        if (m.pricesForUpgrades.size() < static_cast<size_t>(kLevels))
          problems.push_back("\"pricesForUpgrades\" holds " + std::to_string(m.pricesForUpgrades.size()) +
                             " prices; it needs 3");
        if (m.nameInPlayerPrefs.empty()) problems.push_back("\"nameInPlayerPrefs\" is empty");
        RequireSet(problems, {{"lock_icon", static_cast<bool>(m.lock_icon)},
                              {"upgradeBack", static_cast<bool>(m.upgradeBack)},
                              {"plus_icon", static_cast<bool>(m.plus_icon)}});
        if (m.upgradeLevels.size() < static_cast<size_t>(kLevels))
          problems.push_back("\"upgradeLevels\" holds " + std::to_string(m.upgradeLevels.size()) +
                             " pips; it needs 3");
      });
}

}  // namespace zh
