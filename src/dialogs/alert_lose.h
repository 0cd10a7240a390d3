// The lose dialog: opens when the heroine loses the duel; fight again or leave for the menu.
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class MoneyManager;

class AlertLose : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertLose>& t);

  ObjectRef restart;
  ObjectRef upgrade;
  ObjectRef buy_weapon;
  ObjectRef exit;
  ObjectRef show_AD_btn;
  ObjectRef show_AD_btn_GRAY;
  Ref<MoneyManager> moneyManager;

  void OnEnable() override;
  void Update() override;
  void OnTap(const GestureEvent& e) override;

 private:
  void LeaveFor(int loadFromGame);
};

}  // namespace zh
