// Zhovrak's drinking scenes and the methods that put each bottle, cupboard and chest back.
#include "enemy/zhovrak.h"
#include "platform/log.h"
#include "platform/sprite_animator.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

constexpr double kDrinking = 2;

}  // namespace

// One scene: the pair of methods a bottle place names and what they do to the scenery.
struct Zhovrak::DrinkingScene {
  // The small cupboard's bottle stays where it is (only the door opens); the field's places may
  // stand without a bottle object; every other place hides its bottle while he drinks.
  enum class Bottle { KEEP, TAKE, TAKE_IF_ANY };
  // What a scene opens while he drinks and shuts again after: the closed and open objects and
  // their sounds.
  struct Lid {
    ObjectRef Zhovrak::*closed;
    ObjectRef Zhovrak::*opened;
    std::string Zhovrak::*openSFX;
    std::string Zhovrak::*closeSFX;
  };
  const char* drink;
  const char* restore;
  Bottle bottle;
  const Lid* lid;
};

namespace {

using Bottle = Zhovrak::DrinkingScene::Bottle;
using Lid = Zhovrak::DrinkingScene::Lid;

constexpr Lid kSmallCupboard{&Zhovrak::smallcupboard, &Zhovrak::smallcupboard_open,
                             &Zhovrak::smcupboardOpenSFX, &Zhovrak::smcupboardCloseSFX};
constexpr Lid kChest{&Zhovrak::chest, &Zhovrak::chest_open, &Zhovrak::chestOpenSFX, &Zhovrak::chestCloseSFX};

constexpr Zhovrak::DrinkingScene kDrinkingScenes[] = {
    {"BottleInSmallcupboard", "CloseSmallcupboard", Bottle::KEEP, &kSmallCupboard},
    {"BottleOnTable", "AppearOnTable", Bottle::TAKE, nullptr},
    {"BottleOnFurnace", "AppearOnFurnace", Bottle::TAKE, nullptr},
    {"BottleOnCupboard", "AppearOnCupboard", Bottle::TAKE, nullptr},
    {"BottleInChest", "AppearInChest", Bottle::TAKE, &kChest},
    {"BottleLake", "AppearBottle", Bottle::TAKE, nullptr},
    {"BottleField", "AppearBottleField", Bottle::TAKE_IF_ANY, nullptr},
};

}  // namespace

void Zhovrak::DescribeDrinkingScenes(TypeBuilder<Zhovrak>& t) {
  t.Family(kDrinkingFamily, kDrinkingScenes,
           {{"drink", &DrinkingScene::drink, &Zhovrak::Drink},
            {"restore", &DrinkingScene::restore, &Zhovrak::Restore}});
}

void Zhovrak::SetChosenBottleActive(const DrinkingScene& s, bool on) {
  if (s.bottle == Bottle::KEEP) return;
  PlacesForBottles* place = ChosenBottle();
  if (place) {
    SetObjectActive(place->bottle, on);
  } else if (s.bottle == Bottle::TAKE) {
    Log::Write("*** Zhovrak: no bottle place " + std::to_string(currentBottle) + " on line " +
               std::to_string(currentLine));
  }
}

void Zhovrak::Drink(const DrinkingScene& s) {
  SetChosenBottleActive(s, false);
  if (s.lid) {
    SetObjectActive(this->*s.lid->opened, true);
    SetObjectActive(this->*s.lid->closed, false);
  }
  if (auto* anim = Animator()) anim->Stop();
  SetHead(false);
  PlayClip(drink_anim);
  StopWalkSFX();
  if (s.lid && !(this->*s.lid->openSFX).empty()) PlaySFX(this->*s.lid->openSFX);
  PlaySFX(drinkSFX);
  CancelInvoke(&Zhovrak::RunRapidly);
  StopRoutine(&Zhovrak::ZhovrakMove);
  Invoke(&Zhovrak::RunRapidly, kDrinking);
  Invoke(s.restore, kDrinking);
}

void Zhovrak::Restore(const DrinkingScene& s) {
  if (s.lid) PlaySFX(this->*s.lid->closeSFX);
  SetChosenBottleActive(s, true);
  if (s.lid) {
    SetObjectActive(this->*s.lid->opened, false);
    SetObjectActive(this->*s.lid->closed, true);
  }
}

}  // namespace zh
