// Zhovrak's drinking scenes: the house's, which the walker shares, and the lake's and the field's.
#include "enemy/zhovrak.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

using Drinks = Zhovrak::DrinkingScene;
using Bottle = Drinks::Bottle;

// The field's places may stand without a bottle object.
constexpr Drinks kOutdoorScenes[] = {
    {"BottleLake", "AppearBottle", Bottle::TAKE, nullptr},
    {"BottleField", "AppearBottleField", Bottle::TAKE_IF_ANY, nullptr},
};

}  // namespace

void Zhovrak::DescribeDrinkingScenes(TypeBuilder<Zhovrak>& t) {
  t.Family(kDrinkingFamily, HousePlaces<Zhovrak>::kDrinking,
           {{"drink", &DrinkingScene::drink, &Zhovrak::Drink},
            {"restore", &DrinkingScene::restore, &Zhovrak::Restore}})
      .Family(kDrinkingFamily, kOutdoorScenes,
              {{"drink", &DrinkingScene::drink, &Zhovrak::Drink},
               {"restore", &DrinkingScene::restore, &Zhovrak::Restore}});
}

}  // namespace zh
