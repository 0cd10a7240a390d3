// Registers the fight components with the engine's type table, with the menu's shared statics and the
// small weapon and camera components the fight controller drives.
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/blue_zhovrak.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/sound_object.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/sprite_animator.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"

namespace zh {

namespace {

// Holds the components for which only a few members are listed, in a helper private to this
// source; RegisterFightTypes calls it last, so a single call from outside covers both groups.
void RegisterFightStandIns(TypeRegistry& reg) {
  reg.Register<ShelfSuper>("ShelfSuper")
      .Field("mainGame", &ShelfSuper::mainGame)
      .Field("fist", &ShelfSuper::fist)
      .Field("isOpen", &ShelfSuper::isOpen);
  // objectOnScene is the single lying copy and objectsOnScene the several copies used on level 2.
  // MainGame::PickUpLyingItems compares the pressed object with one or the other, depending on the
  // level.
  reg.Register<DroppedItems>("DroppedItems")
      .Field("shadow", &DroppedItems::shadow)
      .Field("objectOnScene", &DroppedItems::objectOnScene)
      .Field("objectsOnScene", &DroppedItems::objectsOnScene)
      .Field("found", &DroppedItems::found)
      .Method("SetWeapon", &DroppedItems::SetWeapon)
      .Method("HideWeapons", &DroppedItems::HideWeapons);
  // Both entries are statics, so their values belong to the class and are shared by the flying
  // items.
  reg.Register<FlyingItems>("FlyingItems")
      .Static("isBankir", &FlyingItems::isBankir)
      .Static("occuracyOn", &FlyingItems::occuracyOn);
  reg.Register<CameraAcc>("CameraAcc").Field("maxX", &CameraAcc::maxX);
}

}  // namespace

// Each chain ties quoted names to member pointers. Renaming a member in its class stops the build
// here, but the quoted name stays as written and has to be changed by hand. Lifebar, MainGame and
// MoneyManager repeat their lists in their own Describe, so a member added in one place belongs in
// the other too.
void RegisterFightTypes(TypeRegistry& reg) {
  reg.Register<SoundObject>("SoundObject").Method("DestroySelf", &SoundObject::DestroySelf);

  // gameMoney is one purse for the whole class, while label and UpdateLabel work on a single
  // instance.
  reg.Register<MoneyManager>("MoneyManager")
      .Field("label", &MoneyManager::label)
      .Method("UpdateLabel", &MoneyManager::UpdateLabel)
      .Static("gameMoney", &MoneyManager::gameMoney);

  // These are the two pieces of the gauge and their end values at 0 and 100. The maximum and the
  // animation time are compile-time constants and so have no entry.
  reg.Register<Lifebar>("Lifebar")
      .Field("middle", &Lifebar::middle)
      .Field("finish", &Lifebar::finish)
      .Field("startScale", &Lifebar::startScale)
      .Field("finishScale", &Lifebar::finishScale)
      .Field("startX", &Lifebar::startX)
      .Field("finishX", &Lifebar::finishX);

  // Laid out like Lifebar, but with y ends for the cap. The level is a static, which lets MainGame
  // read it without going through its alcoBar reference.
  reg.Register<AlcoBar>("AlcoBar")
      .Field("middle", &AlcoBar::middle)
      .Field("finish", &AlcoBar::finish)
      .Field("startScale", &AlcoBar::startScale)
      .Field("finishScale", &AlcoBar::finishScale)
      .Field("startY", &AlcoBar::startY)
      .Field("finishY", &AlcoBar::finishY)
      .Static("alcoLevel", &AlcoBar::alcoLevel);

  // Besides scene references the fields include life and randomValue, which change while the game
  // runs. The listed methods take no arguments, and among them are those MainGame hands to Invoke,
  // such as EndGame and LoadScene; SetLife and PlaySFX take arguments and have no entry.
  reg.Register<MainGame>("MainGame")
      .Field("shelf", &MainGame::shelf)
      .Field("preloadObjects", &MainGame::preloadObjects)
      .Field("pixel", &MainGame::pixel)
      .Field("back", &MainGame::back)
      .Field("blueZhov", &MainGame::blueZhov)
      .Field("tired", &MainGame::tired)
      .Field("tiredTamsaSFX", &MainGame::tiredTamsaSFX)
      .Field("alcoBar", &MainGame::alcoBar)
      .Field("alertPause", &MainGame::alertPause)
      .Field("alertHelp", &MainGame::alertHelp)
      .Field("alertLose", &MainGame::alertLose)
      .Field("alertWin", &MainGame::alertWin)
      .Field("lifesTitle", &MainGame::lifesTitle)
      .Field("farWeaponsContainer", &MainGame::farWeaponsContainer)
      .Field("lifebar", &MainGame::lifebar)
      .Field("lifebarTamsa", &MainGame::lifebarTamsa)
      .Field("labelAlcohol", &MainGame::labelAlcohol)
      .Field("mainCamera", &MainGame::mainCamera)
      .Field("zhovrak", &MainGame::zhovrak)
      .Field("changeWeapon", &MainGame::changeWeapon)
      .Field("punchTypes", &MainGame::punchTypes)
      .Field("farWeapons", &MainGame::farWeapons)
      .Field("soundObject", &MainGame::soundObject)
      .Field("objForVoice", &MainGame::objForVoice)
      .Field("startVoices1", &MainGame::startVoices1)
      .Field("startVoices2", &MainGame::startVoices2)
      .Field("startVoices3", &MainGame::startVoices3)
      .Field("may_9", &MainGame::may_9)
      .Field("nov_10", &MainGame::nov_10)
      .Field("life", &MainGame::life)
      .Field("randomValue", &MainGame::randomValue)
      .Method("PixelFadeOut", &MainGame::PixelFadeOut)
      .Method("PreloadObjectsOff", &MainGame::PreloadObjectsOff)
      .Method("PixelOff", &MainGame::PixelOff)
      .Method("HideBlue", &MainGame::HideBlue)
      .Method("LoadScene", &MainGame::LoadScene)
      .Method("EndGame", &MainGame::EndGame)
      .Method("StartGame", &MainGame::StartGame)
      .Method("RestartGame", &MainGame::RestartGame)
      .Method("StartFighting", &MainGame::StartFighting)
      .Method("LoadMenu", &MainGame::LoadMenu)
      .Method("SwitchWeapon", &MainGame::SwitchWeapon)
      .Static("isBlue", &MainGame::isBlue)
      .Static("currentWeapon", &MainGame::currentWeapon);

  // Fight needs RoutineMethod because it returns a Routine, while the other three return nothing.
  // The two statics are writable, so a value set for one duel holds for the next until something
  // sets it again.
  reg.Register<BlueZhovrak>("BlueZhovrak")
      .Field("main", &BlueZhovrak::main)
      .Field("hats", &BlueZhovrak::hats)
      .Field("leftHand", &BlueZhovrak::leftHand)
      .Field("rightHand", &BlueZhovrak::rightHand)
      .Field("rightDubHand", &BlueZhovrak::rightDubHand)
      .Field("punchSFX", &BlueZhovrak::punchSFX)
      .Field("lifeTamsa", &BlueZhovrak::lifeTamsa)
      .RoutineMethod("Fight", &BlueZhovrak::Fight)
      .Method("Punch", &BlueZhovrak::Punch)
      .Method("RotateSelf", &BlueZhovrak::RotateSelf)
      .Method("HideBlue", &BlueZhovrak::HideBlue)
      .Static("timeForPunch", &BlueZhovrak::timeForPunch)
      .Static("damageFromZhov", &BlueZhovrak::damageFromZhov);

  // Nothing but statics here: the fight reads the chosen level from the class and needs no menu
  // object for it.
  reg.Register<MainMenu>("MainMenu")
      .Static("currentLevel", &MainMenu::currentLevel)
      .Static("currentWindow", &MainMenu::currentWindow)
      .Static("timeForWindows", &MainMenu::timeForWindows)
      .Static("coinsCount", &MainMenu::coinsCount)
      .Static("delaysForRest", &MainMenu::delaysForRest)
      .Static("numbersOfPunches", &MainMenu::numbersOfPunches)
      .Static("strengthInds", &MainMenu::strengthInds)
      .Static("timesForPunches", &MainMenu::timesForPunches);

  RegisterFightStandIns(reg);
}

}  // namespace zh
