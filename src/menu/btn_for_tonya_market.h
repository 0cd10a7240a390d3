// A group marker of the market: "buy", "upgrade" or "done" for every weapon of one group.
#pragma once

#include "menu/market_types.h"
#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class TonyaMarketLarge;

class BtnForTonyaMarket : public Component {
 public:
  static void Describe(TypeBuilder<BtnForTonyaMarket>& t);

  BtnType type = BtnType::BUY;
  WeaponType weaponsType = WeaponType::HOUSE;
  Ref<TonyaMarketLarge> market;

  // Shows the marker when it says the truth of its group; reads the items' computed states.
  void CheckWeaponsStatus();
};

}  // namespace zh
