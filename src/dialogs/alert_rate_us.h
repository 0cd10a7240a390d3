// The rate-the-game dialog: later, or the store page.
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class AlertRateUs : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertRateUs>& t);

  ObjectRef later_btn;
  ObjectRef rate_btn;

  void OnTap(const GestureEvent& e) override;
};

}  // namespace zh
