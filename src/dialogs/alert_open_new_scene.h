// The unlock dialog of the menu: a locked location (the lake or the field) for 1000 coins.
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class AlertOpenNewScene : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertOpenNewScene>& t);

  static constexpr int kPrice = 1000;
  // The location on offer: 1 lake, 2 field; set by the menu before it opens the dialog.
  static inline int scene = 0;

  ObjectRef close;
  ObjectRef lake_icon;
  ObjectRef field_icon;
  ObjectRef by_coins_btn;

  void OnEnable() override;
  void OnTap(const GestureEvent& e) override;

 private:
  void Buy();

  bool bought_ = false;  // this opening has sold its location
};

}  // namespace zh
