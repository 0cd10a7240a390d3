/*
 * Sells one item of the small shop in two taps: the first highlights it, the second, on the
 * highlight, buys it. All items share currentSelected, through which a newly highlighted item
 * fades out the previous one. Ownership lives in the store under nameInPlayerPrefs, and an owned
 * item no longer reacts to taps on its picture. OffHover runs delayed, after the fade-out, and is
 * cancelled when the item is highlighted again.
 */
#include "menu/tonya_item.h"

#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/menu_helpers.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

bool TonyaItem::Owned() const { return engine().store().GetInt(nameInPlayerPrefs) == 1; }

void TonyaItem::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
  if (Owned()) menu::Show(priceLabel, false);
}

void TonyaItem::OnDisable() {
  // Zero means no tap handler is registered, so a second call removes nothing.
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void TonyaItem::OnTap(const GestureEvent& e) {
  SceneObject* picked = e.Picked();
  if (!picked) return;
  if (bg && picked == bg.get() && !Owned()) {
    menu::PlayOneOf(soundObject, voicesPath);
    Hover(true);
  }
  if (hoverGreen && picked == hoverGreen.get()) {
    menu::PlayOneOf(soundObject, voicesPathBuy);
    PurchaseItem();
  }
}

void TonyaItem::Fade(double from, double to, double time) {
  menu::Fade(hoverGreen, from, to, Handle(), time);
  if (TextLabel* l = buyLabel.get()) {
    // The label is a TextLabel, not a Sprite, so menu::Fade cannot reach its colour and it gets a
    // tween of its own. The ref is resolved at each update, so a label that goes away during the
    // fade is skipped.
    scene().tweens().Value(l->object(), from, to,
                           {.time = time,
                            .onUpdate =
                                [label = buyLabel](double v) {
                                  if (TextLabel* t = label.get()) t->color = t->color.WithAlpha(v);
                                },
                            .owner = Handle()});
  }
}

void TonyaItem::Hover(bool active) {
  // The nested call finds itself in currentSelected and so goes no deeper. This has to come before
  // currentSelected is replaced below, or the old item would be lost with its highlight still on.
  if (TonyaItem* other = currentSelected.get(); other && other != this) other->Hover(false);
  if (active) {
    // A fade-out still on its way would switch the new highlight off.
    CancelInvoke(&TonyaItem::OffHover);
    currentSelected.Set(object().Ref(), this);
    // Picture and label are made transparent before they are switched on, so neither flashes at
    // its old alpha.
    menu::SetAlpha(hoverGreen, 0);
    if (TextLabel* l = buyLabel.get()) l->color = l->color.WithAlpha(0);
    menu::Show(hoverGreen, true);
    if (TextLabel* l = buyLabel.get()) l->object().SetActive(true);
    Fade(0, 1, kFadeIn);
  } else {
    Fade(1, 0, kFadeOut);
    Invoke(&TonyaItem::OffHover, kFadeOut);
  }
}

void TonyaItem::OffHover() {
  menu::Show(hoverGreen, false);
  if (TextLabel* l = buyLabel.get()) l->object().SetActive(false);
}

void TonyaItem::PurchaseItem() {
  Store& store = engine().store();
  // What is owned is not sold again.
  if (Owned()) return;
  // Called before the comparison so that gameMoney is up to date. The test is strict: with a price
  // of 80, a purse of 80 buys and 79 only shakes the counter, leaving the store's ownership flag
  // untouched.
  MoneyManager::GetMoney(store);
  MoneyManager* counter = moneyManager.get();
  if (MoneyManager::gameMoney < price) {
    menu::ShakeCounter(counter ? &counter->object() : nullptr);
    return;
  }
  // Saves on its own, so it comes before the ownership flag is set; after it, that save would
  // commit the item before the coins were taken.
  menu::MarkFirstPurchase(store);
  // Owned first; the purse's flush commits it with the coins.
  store.SetInt(nameInPlayerPrefs, 1);
  MoneyManager::SetMoney(store, -price);
  if (counter) counter->UpdateLabel();
  menu::Show(priceLabel, false);
  menu::Show(hoverGreen, false);
  if (TextLabel* l = buyLabel.get()) l->object().SetActive(false);
}

void TonyaItem::PlayVoice(const std::string& path) { menu::PlayVoice(soundObject, path); }

void TonyaItem::Describe(TypeBuilder<TonyaItem>& t) {
  t.Field("moneyManager", &TonyaItem::moneyManager)
      .Field("buyLabel", &TonyaItem::buyLabel)
      .Field("bg", &TonyaItem::bg)
      .Field("hoverGreen", &TonyaItem::hoverGreen)
      .Field("priceLabel", &TonyaItem::priceLabel)
      .Field("price", &TonyaItem::price)
      .Field("nameInPlayerPrefs", &TonyaItem::nameInPlayerPrefs)
      .Field("soundObject", &TonyaItem::soundObject)
      .Field("voicesPath", &TonyaItem::voicesPath)
      .Field("voicesPathBuy", &TonyaItem::voicesPathBuy)
      .Method("OffHover", &TonyaItem::OffHover)
      .Method("PurchaseItem", &TonyaItem::PurchaseItem);
}

}  // namespace zh
