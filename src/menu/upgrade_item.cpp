/*
 * Shows one skill's saved level as pips and a price, and sells the next level when the plus is
 * tapped. The store is the source of truth: the pips and the price label are set from it on enable
 * and updated after each purchase. A tap on the item selects it, and the static curItem lets the
 * newly selected item switch off the previous one. A tap on the plus reads the price back from the
 * label, checks the coins, raises the level through PlusUp and ActivePlusUp, and then takes the
 * coins.
 */
#include "menu/upgrade_item.h"

#include <cstdlib>

#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/menu_helpers.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

void SetLabelAlpha(const Ref<TextLabel>& label, double a) {
  if (TextLabel* l = label.get()) l->color = l->color.WithAlpha(a);
}

}  // namespace

const char* UpgradeItem::Key(UpType type) {
  switch (type) {
    case UpType::SPEED:
      return SavedState::kSpeed;
    case UpType::STRENGTH:
      return SavedState::kStrength;
    case UpType::GUARD:
      return SavedState::kGuard;
    case UpType::ENDURANCE:
      return SavedState::kEndurance;
    case UpType::SUPER_PUNCH:
      return SavedState::kSuperPunch;
  }
  // A value outside the enum falls through the switch and is treated as speed, so a key always
  // comes back.
  return SavedState::kSpeed;
}

// Read from the store on each call, so PlusUp sees the new level straight after ActivePlusUp has
// written it.
int UpgradeItem::Level() const { return SavedState::SkillLevel(engine().store(), Key(type)); }

void UpgradeItem::OnEnable() {
  CheckUpgrades();
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
  SetUpgrades();
}

void UpgradeItem::OnDisable() {
  // An id of 0 means no tap handler is registered, so disabling twice removes nothing the second
  // time.
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void UpgradeItem::SetUpgrades() { ActiveUps(Key(type)); }

void UpgradeItem::ActiveUps(const std::string& key) {
  const int level = SavedState::SkillLevel(engine().store(), key);
  // All pips go off before the first ones come on, so the result does not depend on what was lit
  // before. Level 2 lights pips 0 and 1 and writes the price 2 * 100 + 100 = 300; level 5 writes
  // 600, which is kNothingLeft.
  for (const ObjectRef& pip : up) menu::Show(pip, false);
  for (int i = 0; i < level && i < static_cast<int>(up.size()); ++i)
    menu::Show(up[static_cast<size_t>(i)], true);
  if (TextLabel* price = plus_title.get()) price->text = std::to_string(level * kPriceStep + kPriceStep);
}

void UpgradeItem::CheckUpgrades() {
  const Store& store = engine().store();
  // One key below the maximum ends the check. SUPER_PUNCH is not in the list, so its level does
  // not affect the switch of pictures.
  for (const char* key :
       {SavedState::kSpeed, SavedState::kStrength, SavedState::kGuard, SavedState::kEndurance})
    if (store.GetInt(key) != kMaxLevel) return;
  menu::Show(tamsa, false);
  menu::Show(tamsa_karate, true);
  Store& writable = engine().store();
  // Written only when the key is absent, because this runs on every enable and every purchase and
  // must not overwrite a value already stored.
  if (!writable.HasKey(SavedState::kFullUpgraded)) writable.SetInt(SavedState::kFullUpgraded, 1);
}

void UpgradeItem::FadeParts(double from, double to, double time, bool withPrice) {
  for (const ObjectRef* part : {&plus, &back, &green}) menu::Fade(*part, from, to, Handle(), time);
  auto fadeLabel = [&](const Ref<TextLabel>& label) {
    if (!label) return;
    // The tween calls the lambda after this function has returned, so the label handle is captured
    // by value.
    scene().tweens().Value(
        label->object(), from, to,
        {.time = time, .onUpdate = [label](double v) { SetLabelAlpha(label, v); }, .owner = Handle()});
  };
  fadeLabel(description_title);
  if (withPrice) fadeLabel(plus_title);
}

void UpgradeItem::SetActive(bool active) {
  // The nested call stops after one step: inside it curItem is already the item being switched
  // off, so it finds no other to deselect.
  if (UpgradeItem* other = curItem.get(); other && other != this) other->SetActive(false);
  // A label reading 600 has nothing to sell, so its price is left out of the fade.
  const bool priceShown = plus_title && std::atoi(plus_title->text.c_str()) < kNothingLeft;
  if (active) {
    curItem.Set(object().Ref(), this);
    // Everything is made transparent before it is switched on; otherwise it would show at its old
    // alpha until the fade begins.
    for (const ObjectRef* part : {&plus, &back, &green}) menu::SetAlpha(*part, 0);
    SetLabelAlpha(plus_title, 0);
    SetLabelAlpha(description_title, 0);
    for (const ObjectRef* part : {&plus, &back, &green}) menu::Show(*part, true);
    // At level 5 the price label comes on too, but is never faded in: it stays invisible.
    for (const Ref<TextLabel>* label : {&plus_title, &description_title})
      if (*label) (*label)->object().SetActive(true);
    menu::EnableCollider(plus, true);
    FadeParts(0, 1, kFadeIn, priceShown);
  } else {
    // Fading out leaves the objects active, so the collider goes off at once to keep an invisible
    // plus from taking taps.
    menu::EnableCollider(plus, false);
    FadeParts(1, 0, kFadeOut, priceShown);
  }
}

void UpgradeItem::OnTap(const GestureEvent& e) {
  SceneObject* picked = e.Picked();
  if (!picked) return;
  if (picked == &object()) SetActive(true);
  if (!plus || picked != plus.get()) return;
  // Taken before PlusUp rewrites the label, so the buyer pays the price that was shown. At level 1
  // the label says 200; PlusUp changes it to 300, but 200 is charged. A missing label counts as
  // nothing left to sell.
  const int price = plus_title ? std::atoi(plus_title->text.c_str()) : kNothingLeft;
  if (price >= kNothingLeft) return;
  Store& store = engine().store();
  MoneyManager::GetMoney(store);
  if (MoneyManager::gameMoney < price) {
    menu::ShakeCounter(moneyManager ? &moneyManager->object() : nullptr);
    return;
  }
  menu::PlayOneOf(soundObject, voicesPath);
  // The level is written first and the purse's flush commits it with the coins: a crash in between
  // can lose neither alone.
  PlusUp();
  MoneyManager::SetMoney(store, -price);
  if (MoneyManager* counter = moneyManager.get()) counter->UpdateLabel();
}

// Raises the level by one without touching the coins, which OnTap handles. At level 5 it does
// nothing.
void UpgradeItem::PlusUp() {
  const char* key = Key(type);
  if (Level() > kMaxLevel - 1) return;
  ActivePlusUp(key);
  // The label now reads 600, which is a marker and not a price, so it is hidden.
  if (Level() == kMaxLevel && plus_title) plus_title->object().SetActive(false);
}

void UpgradeItem::ActivePlusUp(const std::string& key) {
  Store& store = engine().store();
  menu::MarkFirstPurchase(store);
  const int level = SavedState::SkillLevel(store, key);
  // The old level is the index of the next pip. Going from 2 to 3 lights pip 2, stores 3 and
  // writes the price (2 + 1) * 100 + 100 = 400.
  if (level < static_cast<int>(up.size())) menu::Show(up[static_cast<size_t>(level)], true);
  // Must come before CheckUpgrades, which reads the levels back from the store.
  store.SetInt(key, level + 1);
  if (MainMenu* menu = scene().FindComponent<MainMenu>(); menu && menu->IsLive()) menu->SetValues();
  CheckUpgrades();
  if (TextLabel* price = plus_title.get())
    price->text = std::to_string((level + 1) * kPriceStep + kPriceStep);
}

void UpgradeItem::PlayVoice(const std::string& path) { menu::PlayVoice(soundObject, path); }

void UpgradeItem::Describe(TypeBuilder<UpgradeItem>& t) {
  t.Field("type", &UpgradeItem::type)
      .Field("moneyManager", &UpgradeItem::moneyManager)
      .Required("plus_title", &UpgradeItem::plus_title)
      .Field("description_title", &UpgradeItem::description_title)
      .Field("back", &UpgradeItem::back)
      .Field("green", &UpgradeItem::green)
      .Required("plus", &UpgradeItem::plus)
      .Field("up", &UpgradeItem::up)
      // Levels 1 to 5 light pips 0 to 4.
      .Check([](const UpgradeItem& u, const Scene&) -> std::string {
        if (u.up.size() >= static_cast<size_t>(kMaxLevel)) return "";
        return "holds " + std::to_string(u.up.size()) + " pips; it needs 5";
      })
      .Field("soundObject", &UpgradeItem::soundObject)
      .Field("tamsa", &UpgradeItem::tamsa)
      .Field("tamsa_karate", &UpgradeItem::tamsa_karate)
      .Field("voicesPath", &UpgradeItem::voicesPath)
      .Method("SetUpgrades", &UpgradeItem::SetUpgrades)
      .Method("CheckUpgrades", &UpgradeItem::CheckUpgrades)
      .Method("PlusUp", &UpgradeItem::PlusUp);
}

}  // namespace zh
