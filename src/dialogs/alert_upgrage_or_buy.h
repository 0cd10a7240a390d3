// The market's dialog: what a weapon is, what buying it or its next upgrade costs and brings, and the
// purchase itself, the only writer of a weapon's saved keys.
#pragma once

#include <vector>

#include "dialogs/alert_base.h"

namespace zh {

class MainMenu;
class TonyaMarketLarge;
class TonyaItemLargeMarket;
class TextLabel;

class AlertUpgrageOrBuy : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertUpgrageOrBuy>& t);

  static constexpr double kBlink = 0.5;  // each half of a pip's blink
  static constexpr const char* kBuy = "Открыть за";
  static constexpr const char* kUpgrade = "Прокачать за";
  static constexpr const char* kThrown = "Метательные";
  static constexpr const char* kMelee = "Ближние";
  static constexpr const char* kSuper = "Суперсила";

  Ref<MainMenu> mainMenu;
  Ref<TonyaMarketLarge> market;
  Ref<TextLabel> nameLabel;
  Ref<TextLabel> descriptionLabel;
  Ref<TextLabel> action_label;
  Ref<TextLabel> typeLabel;
  Ref<TextLabel> priceLabel;
  Ref<TextLabel> damageLabel;
  Ref<TextLabel> damageNearLabel;
  Ref<TextLabel> speedLabel;
  ObjectRef tableNear;
  ObjectRef tableFar;
  std::vector<ObjectRef> icons;
  std::vector<ObjectRef> upgrades;
  ObjectRef close;
  ObjectRef upgrade_back;
  ObjectRef buy_by_coins_btn;
  Ref<TonyaItemLargeMarket> currentItem;
  bool itemIsBought = false;
  bool farWeapon = false;
  bool isSuper = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnTap(const GestureEvent& e) override;

  void UpgradeAnimation(const ObjectRef& pip);

 private:
  void Buy();
  void FadePip(const ObjectRef& pip, double from, double to, bool again);

  bool sold_ = false;  // this opening has made its purchase
};

}  // namespace zh
