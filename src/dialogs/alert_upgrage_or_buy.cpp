/*
 * Shows one market item and sells it, or its next upgrade, for coins. The dialog works on state
 * set from outside, namely currentItem, itemIsBought, farWeapon and isSuper, which must be in
 * place before it is enabled because OnEnable builds the view from them. Buy checks the purse,
 * writes the weapon's new values to the store, takes the price and refreshes the shop. The pips of
 * an owned weapon show its level, with the next one blinking through a pair of tweens that restart
 * each other until OnDisable stops them.
 */
#include "dialogs/alert_upgrage_or_buy.h"

#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/menu_helpers.h"
#include "menu/tonya_item_large_market.h"
#include "menu/tonya_market_large.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

void SetAlpha(const ObjectRef& obj, double a) {
  if (Sprite* s = obj ? obj->GetComponent<Sprite>() : nullptr) s->color = s->color.WithAlpha(a);
}

void SetText(const Ref<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.get()) l->text = text;
}

}  // namespace

// The pips are only switched on here; this relies on OnDisable having hidden those of the item
// shown before.
void AlertUpgrageOrBuy::OnEnable() {
  sold_ = false;
  const TonyaItemLargeMarket* item = currentItem.get();
  if (isSuper) {
    // A power is neither kind of weapon and has no levels: what the last weapon shown left in the
    // type label and the pips would be wrong here.
    SetText(typeLabel, kSuper);
  } else if (farWeapon) {
    SetText(typeLabel, kThrown);
    if (damageLabel) SetText(damageNearLabel, damageLabel->text);
  } else {
    SetText(typeLabel, kMelee);
  }
  // The tables go by the item's own flag, but the label, pips and buy button go by the dialog's
  // isSuper, so the two need to agree.
  const bool super = item && item->isSuper;
  Show(tableFar, !super && farWeapon);
  Show(tableNear, !super && !farWeapon);
  // All icons go off first, as the last item's may still be on; a number outside the list then
  // leaves none showing.
  for (const ObjectRef& icon : icons) Show(icon, false);
  if (item && item->numberInIcons >= 0 && static_cast<size_t>(item->numberInIcons) < icons.size())
    Show(icons[static_cast<size_t>(item->numberInIcons)], true);
  SetText(action_label, kBuy);
  Show(upgrade_back, itemIsBought && !isSuper);
  if (!isSuper && itemIsBought && item) {
    SetText(action_label, kUpgrade);
    const size_t level = static_cast<size_t>(item->currentUpgrade);
    // At level 2 pips 0, 1 and 2 are switched on and pip 2 blinks. At a level equal to the number
    // of pips all are lit and none blinks.
    for (size_t i = 0; i <= level && i < upgrades.size(); ++i) Show(upgrades[i], true);
    // The pip of the level on sale blinks; those bought already stay lit.
    if (level < upgrades.size()) UpgradeAnimation(upgrades[level]);
  }
  Show(buy_by_coins_btn, !isSuper);
  AlertBase::OnEnable();
}

void AlertUpgrageOrBuy::OnDisable() {
  AlertBase::OnDisable();
  for (const ObjectRef& pip : upgrades) {
    if (!pip) continue;
    // Stopping comes first, since a running blink would go on changing the alpha. The alpha is
    // then set to 1 because the blink may have been cut off halfway, and the pip would come back
    // half faded.
    scene().tweens().StopAll(*pip);
    SetAlpha(pip, 1);
    pip->SetActive(false);
  }
}

// One half of the blink. The fade in passes again as false, so its end starts the fade out; that
// one passes true, so its end calls UpgradeAnimation and the cycle begins anew. Each half takes
// kBlink.
void AlertUpgrageOrBuy::FadePip(const ObjectRef& pip, double from, double to, bool again) {
  SceneObject* p = pip.get();
  if (!p) return;
  TweenArgs args;
  args.time = kBlink;
  args.onUpdate = [pip](double v) { SetAlpha(pip, v); };
  args.onComplete = [this, pip, again] {
    if (again)
      UpgradeAnimation(pip);
    else
      FadePip(pip, 1, 0, true);
  };
  args.owner = Handle();
  scene().tweens().Value(*p, from, to, std::move(args));
}

void AlertUpgrageOrBuy::UpgradeAnimation(const ObjectRef& pip) { FadePip(pip, 0, 1, false); }

void AlertUpgrageOrBuy::Buy() {
  TonyaItemLargeMarket* item = currentItem.get();
  // One purchase per opening: a second tap while the dialog slides away would be charged again
  // (and after the last upgrade would look for a price that does not exist).
  if (!item || item->isSuper || sold_) return;
  const bool bought = itemIsBought;
  Store& store = engine().store();
  // Has to come before the price check, which reads the shared gameMoney.
  MoneyManager::GetMoney(store);
  const size_t level = static_cast<size_t>(item->currentUpgrade);
  // Levels count from 0, so a level equal to the number of prices means that every upgrade has
  // been sold.
  if (bought && level >= item->pricesForUpgrades.size()) return;
  const int price = bought ? item->pricesForUpgrades[level] : item->priceInCoins;
  MoneyManager* counter = nullptr;
  if (MainMenu* m = mainMenu.get())
    if (TonyaMarketLarge* shop = m->tonyaLargeWindow.get()) counter = shop->moneyManager.get();
  // Having exactly the price is enough. A refusal leaves sold_ false, so the player can try again
  // in the same opening.
  if (MoneyManager::gameMoney < price) {
    menu::ShakeCounter(counter ? &counter->object() : nullptr);
    return;
  }
  menu::MarkFirstPurchase(store);
  // The weapon's keys first: the purse's flush below commits them with the coins, so a crash
  // loses either both or neither.
  const ItemKeys keys = SavedState::Item(item->nameInPlayerPrefs);
  // The index of the values being bought. A first purchase costs priceInCoins and takes entry 0;
  // an upgrade from level 1 costs pricesForUpgrades[1] and takes entry 2. With three upgrade
  // prices next can reach 3, so damages, and speed when it is not empty, must hold four entries:
  // one more than the prices.
  const size_t next = bought ? level + 1 : 0;
  if (!item->speed.empty()) store.SetInt(keys.speed, item->speed[next]);
  store.SetInt(keys.upgrade, static_cast<int>(next));
  store.SetInt(keys.damage, item->damages[next]);
  if (!bought) store.SetInt(keys.owned, 1);
  MoneyManager::SetMoney(store, -price);
  sold_ = true;
  if (counter) counter->UpdateLabel();
  // The shop is refreshed only after the keys and the purse are written, so its items can reflect
  // the purchase.
  if (TonyaMarketLarge* shop = market.get()) {
    shop->UpdateItemsStates();
    shop->PlayOneOf(shop->voicesPathBuy);
  }
  Close();
}

void AlertUpgrageOrBuy::OnTap(const GestureEvent& e) {
  if (Is(e, close)) Close();
  if (Is(e, buy_by_coins_btn)) Buy();
}

void AlertUpgrageOrBuy::Describe(TypeBuilder<AlertUpgrageOrBuy>& t) {
  t.Required("mainMenu", &AlertUpgrageOrBuy::mainMenu)
      .Required("market", &AlertUpgrageOrBuy::market)
      .Field("nameLabel", &AlertUpgrageOrBuy::nameLabel)
      .Field("descriptionLabel", &AlertUpgrageOrBuy::descriptionLabel)
      .Field("action_label", &AlertUpgrageOrBuy::action_label)
      .Field("typeLabel", &AlertUpgrageOrBuy::typeLabel)
      .Field("priceLabel", &AlertUpgrageOrBuy::priceLabel)
      .Field("damageLabel", &AlertUpgrageOrBuy::damageLabel)
      .Field("damageNearLabel", &AlertUpgrageOrBuy::damageNearLabel)
      .Field("speedLabel", &AlertUpgrageOrBuy::speedLabel)
      .Field("tableNear", &AlertUpgrageOrBuy::tableNear)
      .Field("tableFar", &AlertUpgrageOrBuy::tableFar)
      .Field("icons", &AlertUpgrageOrBuy::icons)
      .Field("upgrades", &AlertUpgrageOrBuy::upgrades)
      .Required("close", &AlertUpgrageOrBuy::close)
      .Field("upgrade_back", &AlertUpgrageOrBuy::upgrade_back)
      .Required("buy_by_coins_btn", &AlertUpgrageOrBuy::buy_by_coins_btn)
      .Field("currentItem", &AlertUpgrageOrBuy::currentItem)
      .Field("itemIsBought", &AlertUpgrageOrBuy::itemIsBought)
      .Field("farWeapon", &AlertUpgrageOrBuy::farWeapon)
      .Field("isSuper", &AlertUpgrageOrBuy::isSuper);
}

}  // namespace zh
