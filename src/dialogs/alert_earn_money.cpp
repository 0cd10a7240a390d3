/*
 * Pays coins for two shares and an e-mail address, and keeps the dialog's view in step with what
 * has already been claimed. The store holds one flag per network, one for both networks together
 * and one for the address; OnEnable reads them to choose between buttons and done icons. A tap
 * pays through MoneyManager, refreshes the coin labels of the windows behind the dialog and saves
 * the matching flag. The input field is switched separately from the rest, because it appears
 * later and leaves earlier than the dialog.
 */
#include "dialogs/alert_earn_money.h"

#include "dialogs/social_share.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrades_window.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/store.h"
#include "platform/text_field.h"
#include "platform/type_registry.h"

namespace zh {

// Only looks for the two characters, in any order: "a@b" fails for lack of a full stop, while
// "a.b@" passes.
bool AlertEarnMoney::LooksLikeAddress(const std::string& text) {
  return !text.empty() && text.find('@') != std::string::npos && text.find('.') != std::string::npos;
}

void AlertEarnMoney::ShowField(bool on) {
  if (TextField* f = emailInputField.get()) f->object().SetActive(on);
}

void AlertEarnMoney::OnEnable() {
  // The field stays hidden during the slide in; ShowInputField brings it up after the delay, and
  // only when the address has not been rewarded yet.
  ShowField(false);
  const Store& store = engine().store();
  if (store.GetInt(SavedState::kIsSubscribed) == 1) {
    Show(emailObj, false);
    Show(email_done_icon, true);
  } else {
    Show(emailObj, true);
    Invoke(&AlertEarnMoney::ShowInputField, MainMenu::timeForWindows + kFieldDelay);
  }
  if (store.GetInt(SavedState::kALLShared) == 1) {
    Show(tw_share_btn, false);
    Show(fb_share_btn, false);
    Show(share_done_icon, true);
  } else {
    // With just one network shared, only its own button goes; the done icon waits for both.
    if (store.GetInt(SavedState::kFBShared) == 1) Show(fb_share_btn, false);
    if (store.GetInt(SavedState::kTWShared) == 1) Show(tw_share_btn, false);
  }
  Show(error_label, false);
  AlertBase::OnEnable();
}

void AlertEarnMoney::OnDisable() {
  AlertBase::OnDisable();
  ShowField(false);
}

void AlertEarnMoney::Update() {
  Show(ad_btn_gray, true);
  Show(ad_btn, false);
}

void AlertEarnMoney::ShowInputField() { ShowField(true); }

// Both windows are optional. In yogaWindow the purse is held as a plain object, so its
// MoneyManager has to be looked up as a component.
void AlertEarnMoney::UpdateWindow() {
  if (TonyaMarketLarge* market = tonyaWindow.get())
    if (MoneyManager* purse = market->moneyManager.get()) purse->UpdateLabel();
  if (UpgradesWindow* yoga = yogaWindow.get()) {
    yoga->CheckBtns();
    if (SceneObject* counter = yoga->moneyManager.get())
      if (auto* purse = counter->GetComponent<MoneyManager>()) purse->UpdateLabel();
  }
}

// Pays and records one network. If fb comes first, the tw flag is not yet 1 and only the fb flag
// is set; the later tw share finds it at 1, so kALLShared is set and the done icon appears.
void AlertEarnMoney::Shared(const char* mine, const char* other) {
  Store& store = engine().store();
  MoneyManager::SetMoney(store, kReward);
  UpdateWindow();
  store.SetInt(mine, 1);
  if (store.GetInt(other) == 1) {
    store.SetInt(SavedState::kALLShared, 1);
    Show(share_done_icon, true);
  }
  store.Save();
}

void AlertEarnMoney::OnTap(const GestureEvent& e) {
  if (Is(e, fb_share_btn)) {
    Shared(SavedState::kFBShared, SavedState::kTWShared);
    // Shared does not check whether this network was paid before; hiding the button, here and in
    // OnEnable, is what keeps the reward to one.
    Show(fb_share_btn, false);
    SocialShare::ShareFB(engine());
  }
  if (Is(e, tw_share_btn)) {
    Shared(SavedState::kTWShared, SavedState::kFBShared);
    Show(tw_share_btn, false);
    SocialShare::ShareTwitter(engine());
  }
  if (Is(e, mail_btn)) {
    TextField* field = emailInputField.get();
    if (field && LooksLikeAddress(field->text)) {
      // The reward is for leaving it; the address itself goes nowhere and is not kept.
      field->text.clear();
      Show(emailObj, false);
      ShowField(false);
      Show(email_done_icon, true);
      Store& store = engine().store();
      MoneyManager::SetMoney(store, kReward);
      UpdateWindow();
      store.SetInt(SavedState::kIsSubscribed, 1);
      store.Save();
    } else {
      Show(error_label, true);
    }
  }
  if (Is(e, close)) {
    // Hidden now rather than in OnDisable, which comes only when the slide out is over and the
    // object is switched off.
    ShowField(false);
    if (UpgradesWindow* yoga = yogaWindow.get()) yoga->CheckBtns();
    Close();
  }
}

void AlertEarnMoney::Describe(TypeBuilder<AlertEarnMoney>& t) {
  t.Required("mail_btn", &AlertEarnMoney::mail_btn)
      .Required("fb_share_btn", &AlertEarnMoney::fb_share_btn)
      .Required("tw_share_btn", &AlertEarnMoney::tw_share_btn)
      .Field("ad_btn", &AlertEarnMoney::ad_btn)
      .Field("ad_btn_gray", &AlertEarnMoney::ad_btn_gray)
      .Required("close", &AlertEarnMoney::close)
      .Field("error_label", &AlertEarnMoney::error_label)
      .Field("email_done_icon", &AlertEarnMoney::email_done_icon)
      .Field("share_done_icon", &AlertEarnMoney::share_done_icon)
      .Required("emailInputField", &AlertEarnMoney::emailInputField)
      .Field("emailObj", &AlertEarnMoney::emailObj)
      .Field("tonyaWindow", &AlertEarnMoney::tonyaWindow)
      .Field("yogaWindow", &AlertEarnMoney::yogaWindow)
      .Method("ShowInputField", &AlertEarnMoney::ShowInputField)
      .Method("UpdateWindow", &AlertEarnMoney::UpdateWindow);
}

}  // namespace zh
