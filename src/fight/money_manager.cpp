/*
 * Keeps the purse in the store and mirrors it in the static gameMoney. SetMoney adds an amount,
 * saves and reads the result back. It does not touch the label, so UpdateLabel has to follow for
 * the new sum to show.
 */
#include "fight/money_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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

namespace {

// A purse at the top of the range stays full rather than wrapping to a debt.
int Saturated(int a, int b) {
  // Added in 64 bits because the int sum could overflow; 30 and -50 give 0, not a debt.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void MoneyManager::GetMoney(const Store& store) {
  gameMoney = SavedState::Coins(store, SavedState::kGameMoney);
}

void MoneyManager::SetMoney(Store& store, int num) {
  store.SetInt(SavedState::kGameMoney, Saturated(SavedState::Coins(store, SavedState::kGameMoney), num));
  // Only gains enter the running total, so spending lowers the purse but not the total.
  if (num > 0) {
    const int total = Saturated(SavedState::Coins(store, SavedState::kTotalMoney), num);
    store.SetInt(SavedState::kTotalMoney, total);
    if (total >= kInfoThreshold && !store.HasKey(SavedState::kInfoHasSent))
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
