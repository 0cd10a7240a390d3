// The help dialog: pages through the rules; opens on the first fight and from the pause dialog.
#pragma once

#include <vector>

#include "dialogs/alert_base.h"

namespace zh {

class AlertHelp : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertHelp>& t);

  std::vector<ObjectRef> texts;
  std::vector<ObjectRef> arrows;
  ObjectRef next;
  int current = 0;

  void OnEnable() override;
  void OnTap(const GestureEvent& e) override;
};

}  // namespace zh
