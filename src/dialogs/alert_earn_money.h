// The earn-coins dialog: 100 coins for sharing the game on each of two networks and 100 for an
// e-mail address (checked only for an at sign and a full stop, and neither kept nor sent).
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class TextField;
class TonyaMarketLarge;
class UpgradesWindow;

class AlertEarnMoney : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertEarnMoney>& t);

  static constexpr int kReward = 100;
  static constexpr double kFieldDelay =
      0.5;  // after the window time, so the field shows once the dialog is in

  ObjectRef mail_btn;
  ObjectRef fb_share_btn;
  ObjectRef tw_share_btn;
  ObjectRef ad_btn;
  ObjectRef ad_btn_gray;
  ObjectRef close;
  ObjectRef error_label;
  ObjectRef email_done_icon;
  ObjectRef share_done_icon;
  Ref<TextField> emailInputField;
  ObjectRef emailObj;
  Ref<TonyaMarketLarge> tonyaWindow;
  Ref<UpgradesWindow> yogaWindow;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTap(const GestureEvent& e) override;

  void ShowInputField();
  void UpdateWindow();

  // What the dialog takes for an address.
  static bool LooksLikeAddress(const std::string& text);

 private:
  void Shared(const char* mine, const char* other);
  void ShowField(bool on);
};

}  // namespace zh
