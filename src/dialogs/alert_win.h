// The win dialog: pays the win, plays a victory line and unlocks the next costume, location and the broom.
#pragma once

#include <string>
#include <vector>

#include "dialogs/alert_base.h"

namespace zh {

class MoneyManager;

class AlertWin : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertWin>& t);

  static constexpr int kWinCoins = 50;

  ObjectRef close;
  ObjectRef upgrade;
  ObjectRef buy_weapon;
  Ref<MoneyManager> moneyManager;
  std::vector<std::string> voices;

  void OnEnable() override;
  void OnDisable() override;
  void OnTap(const GestureEvent& e) override;

  void PlayVoice(const std::string& path);

 private:
  void Unlock();
  void LeaveFor(int loadFromGame);
};

}  // namespace zh
