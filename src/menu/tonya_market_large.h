// Grandma Tonya's weapon market: the window with its coin counter, slid in and out like the others.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;
class MoneyManager;

class TonyaMarketLarge : public Component {
 public:
  static void Describe(TypeBuilder<TonyaMarketLarge>& t);

  static constexpr double kTopAwayY = 1.5, kDownAwayY = -9;

  Ref<MainMenu> mainMenu;
  Ref<MoneyManager> moneyManager;
  ObjectRef topPart, downPart;

  void Show();
  void Hide();
  void OpenMarkets();
  void OffAll();
  bool closing() const { return closing_; }

 private:
  bool closing_ = false;
};

}  // namespace zh
