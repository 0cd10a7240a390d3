/*
 * Closes the dialog on a tap on its OK button; other taps do nothing.
 */
#include "dialogs/alert_ad_money.h"

#include "platform/type_registry.h"

namespace zh {

void AlertADMoney::OnTap(const GestureEvent& e) {
  if (Is(e, ok_btn)) Close();
}

void AlertADMoney::Describe(TypeBuilder<AlertADMoney>& t) { t.Field("ok_btn", &AlertADMoney::ok_btn); }

}  // namespace zh
