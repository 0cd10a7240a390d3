// Grandma Tonya's weapon market: the window with its coin counter, three tab pages of weapons, the
// group markers, and Tonya's voice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/market_types.h"
#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MainMenu;
class MoneyManager;
class TonyaItemLargeMarket;
class BtnForTonyaMarket;

class TonyaMarketLarge : public Component {
 public:
  static void Describe(TypeBuilder<TonyaMarketLarge>& t);

  static constexpr double kTopAwayY = 1.5, kDownAwayY = -9;

  Ref<MainMenu> mainMenu;
  Ref<MoneyManager> moneyManager;
  std::vector<Ref<TonyaItemLargeMarket>> marketItems;
  std::vector<Ref<BtnForTonyaMarket>> btnsForActions;
  ObjectRef topPart, downPart;
  ObjectRef weaponBtn, levelsBtn, superBtn;
  std::vector<MarketTab> marketTabs;
  // Tonya greets the player when the market opens and thanks for every purchase.
  ObjectRef soundObject;
  std::vector<std::string> voicesPath;
  std::vector<std::string> voicesPathBuy;

  void OnEnable() override;
  void OnDisable() override;

  void UpdateItemsStates();
  void OpenTab(int tabNum);
  void Show();
  void Hide();
  void OpenMarkets();
  void OffAll();
  void PlayVoice(const std::string& path);
  // A random line of the list (none for an empty one).
  void PlayOneOf(const std::vector<std::string>& paths);
  bool closing() const { return closing_; }

 private:
  void OnTap(const GestureEvent& e);

  uint64_t tapId_ = 0;
  bool closing_ = false;
};

}  // namespace zh
