// A menu window in two parts that slide apart, a cloud band above and the rest below, with a coin
// counter and the way to earn coins: grandma Tonya's small shop and the training yard.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;
class AlertEarnMoney;

class CloudWindow : public Component {
 public:
  static void Describe(TypeBuilder<CloudWindow>& t);

  Ref<MainMenu> mainMenu;
  ObjectRef moneyManager;
  ObjectRef cloud;
  ObjectRef other;
  ObjectRef earn_btn;
  ObjectRef show_ad_btn, show_ad_btn_gray;
  Ref<AlertEarnMoney> alertEarnMoney;
  bool ad_act = false;  // computed: every reward is taken, the greyed advert button shows

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The earn button while a reward is left, else the greyed advert button.
  void CheckBtns();
  void Show();
  void Hide();
  void OffAll();
  void OpenMarkets();
  bool closing() const { return closing_; }

 protected:
  // Where each kind of window puts its parts, and which window it is.
  struct Layout {
    int window;
    double cloudShown, cloudAway, otherShown, otherAway;
  };
  virtual Layout Where() const = 0;

 private:
  void OnTap(const GestureEvent& e);

  uint64_t tapId_ = 0;
  bool closing_ = false;
};

}  // namespace zh
