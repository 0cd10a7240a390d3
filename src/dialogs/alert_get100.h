// The costume reward dialog: shows the costumes just unlocked and pays 100 coins.
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class AlertGet100 : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertGet100>& t);

  static constexpr int kReward = 100;
  struct Marker {
    const char* key;
    bool second;  // costume 2 (else costume 1)
  };
  // In the order they are looked at.
  static constexpr Marker kMarkers[] = {{"OpenM9", false},       {"OpenN10", true},
                                        {"LAKE_OpenM9", false},  {"LAKE_OpenN10", true},
                                        {"FIELD_OpenM9", false}, {"FIELD_OpenN10", true}};

  ObjectRef getBtn;
  ObjectRef m9;
  ObjectRef n10;

  void OnEnable() override;
  void OnTap(const GestureEvent& e) override;

 private:
  bool paid_ = false;  // this opening has paid its reward
};

}  // namespace zh
