// The training yard: the heroine's five skills for coins, her picture, the coin counter and the way
// to earn coins.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;
class AlertEarnMoney;

class UpgradesWindow : public Component {
 public:
  static void Describe(TypeBuilder<UpgradesWindow>& t);

  static constexpr double kCloudShownY = 3.7, kCloudAwayY = 7;
  static constexpr double kOtherShownY = 0, kOtherAwayY = -10;

  Ref<MainMenu> mainMenu;
  ObjectRef moneyManager;
  ObjectRef cloud;
  ObjectRef other;
  ObjectRef earn_btn;
  ObjectRef show_ad_btn, show_ad_btn_gray;
  Ref<AlertEarnMoney> alertEarnMoney;
  bool ad_act = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void CheckBtns();
  void Show();
  void Hide();
  void OffAll();
  void OpenMarkets();
  bool closing() const { return closing_; }

 private:
  void OnTap(const GestureEvent& e);

  uint64_t tapId_ = 0;
  bool closing_ = false;
};

}  // namespace zh
