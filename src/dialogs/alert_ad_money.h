// A plain message dialog with an OK button.
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class AlertADMoney : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertADMoney>& t);

  ObjectRef ok_btn;

  void OnTap(const GestureEvent& e) override;
};

}  // namespace zh
