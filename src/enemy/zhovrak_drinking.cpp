// Zhovrak's drinking scenes and the methods that put each bottle, cupboard and chest back.
#include "enemy/zhovrak.h"
#include "platform/log.h"
#include "platform/sprite_animator.h"

namespace zh {

namespace {

constexpr double kDrinking = 2;

}  // namespace

void Zhovrak::SetChosenBottleActive(bool on) {
  PlacesForBottles* place = ChosenBottle();
  if (!place) {
    Log::Write("*** Zhovrak: no bottle place " + std::to_string(currentBottle) + " on line " +
               std::to_string(currentLine));
    return;
  }
  SetObjectActive(place->bottle, on);
}

void Zhovrak::Drink(const std::string& openSFX, const char* restore) {
  if (auto* anim = Animator()) anim->Stop();
  SetHead(false);
  PlayClip(drink_anim);
  StopWalkSFX();
  if (!openSFX.empty()) PlaySFX(openSFX);
  PlaySFX(drinkSFX);
  CancelInvoke("RunRapidly");
  StopRoutine("ZhovrakMove");
  Invoke("RunRapidly", kDrinking);
  Invoke(restore, kDrinking);
}

// The small cupboard's bottle stays where it is: only the door opens.
void Zhovrak::BottleInSmallcupboard() {
  SetObjectActive(smallcupboard_open, true);
  SetObjectActive(smallcupboard, false);
  Drink(smcupboardOpenSFX, "CloseSmallcupboard");
}

void Zhovrak::CloseSmallcupboard() {
  PlaySFX(smcupboardCloseSFX);
  SetObjectActive(smallcupboard_open, false);
  SetObjectActive(smallcupboard, true);
}

void Zhovrak::BottleOnTable() {
  SetChosenBottleActive(false);
  Drink({}, "AppearOnTable");
}

void Zhovrak::AppearOnTable() { SetChosenBottleActive(true); }

void Zhovrak::BottleOnFurnace() {
  SetChosenBottleActive(false);
  Drink({}, "AppearOnFurnace");
}

void Zhovrak::AppearOnFurnace() { SetChosenBottleActive(true); }

void Zhovrak::BottleOnCupboard() {
  SetChosenBottleActive(false);
  Drink({}, "AppearOnCupboard");
}

void Zhovrak::AppearOnCupboard() { SetChosenBottleActive(true); }

void Zhovrak::BottleInChest() {
  SetChosenBottleActive(false);
  SetObjectActive(chest_open, true);
  SetObjectActive(chest, false);
  Drink(chestOpenSFX, "AppearInChest");
}

void Zhovrak::AppearInChest() {
  PlaySFX(chestCloseSFX);
  SetChosenBottleActive(true);
  SetObjectActive(chest_open, false);
  SetObjectActive(chest, true);
}

void Zhovrak::BottleLake() {
  SetChosenBottleActive(false);
  Drink({}, "AppearBottle");
}

void Zhovrak::AppearBottle() { SetChosenBottleActive(true); }

// The field's places may stand without a bottle object.
void Zhovrak::BottleField() {
  if (PlacesForBottles* place = ChosenBottle()) SetObjectActive(place->bottle, false);
  Drink({}, "AppearBottleField");
}

void Zhovrak::AppearBottleField() {
  if (PlacesForBottles* place = ChosenBottle()) SetObjectActive(place->bottle, true);
}

}  // namespace zh
