/*
 * Fills the shared type registry with the game's components, pairing each C++ type with the string
 * it is looked up by. RunApp calls it before an engine is created, so the names are known by the
 * time a scene is loaded. The work is done once per process, and later calls return at once. Where
 * a type names a base, that base has to be registered earlier in the list.
 */
#include "app/game_types.h"

#include "dialogs/alert_ad_money.h"
#include "dialogs/alert_base.h"
#include "dialogs/alert_earn_money.h"
#include "dialogs/alert_get100.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_open_new_scene.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_rate_us.h"
#include "dialogs/alert_upgrage_or_buy.h"
#include "dialogs/alert_win.h"
#include "enemy/ballon.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "enemy/zhovrak_lake.h"
#include "fight/alco_bar.h"
#include "fight/blue_zhovrak.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/sound_object.h"
#include "menu/baba_tonya_window.h"
#include "menu/btn_for_tonya_market.h"
#include "menu/cloud_window.h"
#include "menu/levels_window.h"
#include "menu/main_menu.h"
#include "menu/main_window.h"
#include "menu/markets_window.h"
#include "menu/tonya_item.h"
#include "menu/tonya_item_large_market.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrade_item.h"
#include "menu/upgrades_window.h"
#include "platform/type_registry.h"
#include "presentation/button.h"
#include "presentation/button_animation.h"
#include "presentation/camera_acc.h"
#include "presentation/camera_swiper.h"
#include "presentation/cloud_animation.h"
#include "presentation/play_anim.h"
#include "presentation/chandelier_move.h"
#include "presentation/dots_animation.h"
#include "presentation/interface_element.h"
#include "presentation/resolution_adapter.h"
#include "weapons/aim_position.h"
#include "weapons/bullet.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"
#include "weapons/super_weapon.h"
#include "weapons/weapon_on_scene.h"

namespace zh {

// A new component needs its header included above, since the template needs the complete type, and
// a line in this list.
void RegisterGame() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call that throws partway is not repeated: the next one
  // returns at once with the table as it stands. A caller has to treat the exception as final, as
  // RunApp does by ending the program.
  done = true;
  // Each component describes itself in its own source file; this is only the
  // list of names, a base before the types derived from it.
  TypeRegistry& reg = Types();
  // The string is separate from the class name and need not match it, so renaming a class leaves
  // its registered name alone. Changing the string changes the name that data must use.
  reg.Register<SoundObject>("SoundObject");
  reg.Register<MoneyManager>("MoneyManager");
  reg.Register<Lifebar>("Lifebar");
  reg.Register<AlcoBar>("AlcoBar");
  reg.Register<MainGame>("MainGame");
  reg.Register<BlueZhovrak>("BlueZhovrak");
  reg.Register<MainMenu>("MainMenu");
  reg.Register<ShelfSuper>("ShelfSuper");
  reg.Register<SuperWeapon>("SuperWeapon");
  reg.Register<DroppedItems>("DroppedItems");
  reg.Register<FlyingItems>("FlyingItems");
  reg.Register<AimPosition>("AimPosition");
  reg.Register<WeaponOnScene>("WeaponOnScene");
  reg.Register<Bullet>("Bullet");
  reg.Register<CameraAcc>("CameraAcc");
  reg.Register<CameraSwiper>("CameraSwiper");
  reg.Register<Button>("Button");
  reg.Register<ButtonAnimation>("ButtonAnimation");
  reg.Register<CloudAnimation>("CloudAnimation");
  reg.Register<PlayAnim>("PlayAnim");

  reg.Register<MainWindow>("MainWindow");
  reg.Register<MarketsWindow>("MarketsWindow");
  reg.Register<LevelsWindow>("LevelsWindow");
  reg.Register<CloudWindow>("CloudWindow");
  // The second template argument tells the registry the base type, so this line has to stay below
  // the one for CloudWindow.
  reg.Register<BabaTonyaWindow, CloudWindow>("BabaTonyaWindow");
  reg.Register<TonyaMarketLarge>("TonyaMarketLarge");
  // Bound to CloudWindow in the same way; the unrelated types in between may move freely.
  reg.Register<UpgradesWindow, CloudWindow>("UpgradesWindow");
  reg.Register<TonyaItemLargeMarket>("TonyaItemLargeMarket");
  reg.Register<BtnForTonyaMarket>("BtnForTonyaMarket");
  reg.Register<TonyaItem>("TonyaItem");
  reg.Register<UpgradeItem>("UpgradeItem");
  reg.Register<ResolutionAdapter>("ResolutionAdapter");
  reg.Register<ChandelierMove>("ChandelierMove");
  reg.Register<DotsAnimation>("DotsAnimation");
  reg.Register<InterfaceElement>("InterfaceElement");

  // The ten dialogs below name this type as their base, so it must stay ahead of them all.
  reg.Register<AlertBase>("AlertBase");
  reg.Register<AlertPause, AlertBase>("AlertPause");
  reg.Register<AlertHelp, AlertBase>("AlertHelp");
  reg.Register<AlertWin, AlertBase>("AlertWin");
  reg.Register<AlertLose, AlertBase>("AlertLose");
  reg.Register<AlertOpenNewScene, AlertBase>("AlertOpenNewScene");
  reg.Register<AlertEarnMoney, AlertBase>("AlertEarnMoney");
  reg.Register<AlertGet100, AlertBase>("AlertGet100");
  reg.Register<AlertRateUs, AlertBase>("AlertRateUs");
  reg.Register<AlertADMoney, AlertBase>("AlertADMoney");
  // The spelling is the same in the class and in the string. Correcting only the string would
  // break lookups by the present name.
  reg.Register<AlertUpgrageOrBuy, AlertBase>("AlertUpgrageOrBuy");

  // No base is named from here to the end, so the rule of base before derived puts no order on
  // these lines.
  reg.Register<Zhovrak>("Zhovrak");
  reg.Register<Zhovrak_Lake>("Zhovrak_Lake");
  reg.Register<Head>("Head");
  reg.Register<Ballon>("Ballon");

  reg.Register<Punch>("Punch");
}

}  // namespace zh
