// The coin purse: the only place that changes the saved balance; instances show it in a label.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class Store;
class TextLabel;

class MoneyManager : public Component {
 public:
  static void Describe(TypeBuilder<MoneyManager>& t);

  static inline int gameMoney = 0;
  // Earned totals at or past this are marked once.
  static constexpr int kInfoThreshold = 500;

  Ref<TextLabel> label;

  void OnEnable() override;

  static void GetMoney(const Store& store);
  // Positive earns, negative spends (callers check the balance first); flushes.
  static void SetMoney(Store& store, int num);
  void UpdateLabel();
};

}  // namespace zh
