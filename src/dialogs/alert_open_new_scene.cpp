#include "dialogs/alert_open_new_scene.h"

#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/menu_helpers.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void AlertOpenNewScene::OnEnable() {
  bought_ = false;
  if (scene == 1 || scene == 2) {
    Show(lake_icon, scene == 1);
    Show(field_icon, scene == 2);
  }
  AlertBase::OnEnable();
}

void AlertOpenNewScene::Buy() {
  // Only the lake and the field are for sale, each once: a second tap while the dialog closes, or
  // an offer of a location that is already open, takes no coins.
  if (scene != 1 && scene != 2) return;
  if (bought_) return;
  Store& store = engine().store();
  const char* key = scene == 1 ? SavedState::kLakeIsOpen : SavedState::kFieldIsOpen;
  if (store.GetInt(key) == 1) return;
  MoneyManager::GetMoney(store);
  if (MoneyManager::gameMoney < kPrice) return;
  menu::MarkFirstPurchase(store);
  store.SetInt(key, 1);
  // The purse's flush keeps the location and its price together.
  MoneyManager::SetMoney(store, -kPrice);
  bought_ = true;
  Close();
}

void AlertOpenNewScene::OnTap(const GestureEvent& e) {
  if (Is(e, by_coins_btn)) Buy();
  if (Is(e, close)) Close();
}

void AlertOpenNewScene::Describe(TypeBuilder<AlertOpenNewScene>& t) {
  t.Required("close", &AlertOpenNewScene::close)
      .Field("lake_icon", &AlertOpenNewScene::lake_icon)
      .Field("field_icon", &AlertOpenNewScene::field_icon)
      .Required("by_coins_btn", &AlertOpenNewScene::by_coins_btn)
      .Static("scene", &AlertOpenNewScene::scene);
}

}  // namespace zh
