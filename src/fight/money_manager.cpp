#include "fight/money_manager.h"

#include <string>

#include "fight/saved_state.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

void MoneyManager::OnEnable() {
  GetMoney(engine().store());
  UpdateLabel();
}

void MoneyManager::GetMoney(const Store& store) { gameMoney = store.GetInt(SavedState::kGameMoney, 0); }

void MoneyManager::SetMoney(Store& store, int num) {
  store.SetInt(SavedState::kGameMoney, store.GetInt(SavedState::kGameMoney, 0) + num);
  if (num > 0) {
    store.SetInt(SavedState::kTotalMoney, store.GetInt(SavedState::kTotalMoney, 0) + num);
    if (store.GetInt(SavedState::kTotalMoney, 0) >= kInfoThreshold && !store.HasKey(SavedState::kInfoHasSent))
      store.SetInt(SavedState::kInfoHasSent, 1);
  }
  store.Save();
  GetMoney(store);
}

void MoneyManager::UpdateLabel() {
  if (label) label->text = std::to_string(gameMoney);
}

void MoneyManager::Describe(TypeBuilder<MoneyManager>& t) {
  t.Field("label", &MoneyManager::label)
      .Method("UpdateLabel", &MoneyManager::UpdateLabel)
      .Static("gameMoney", &MoneyManager::gameMoney);
}

}  // namespace zh
