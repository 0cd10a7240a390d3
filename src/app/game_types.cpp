#include "app/game_types.h"

#include "dialogs/alert_base.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_win.h"
#include "enemy/ballon.h"
#include "enemy/head.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/blue_zhovrak.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/sound_object.h"
#include "menu/main_menu.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"
#include "presentation/chandelier_move.h"
#include "presentation/dots_animation.h"
#include "presentation/interface_element.h"
#include "presentation/resolution_adapter.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"

namespace zh {

void RegisterGame() {
  static bool done = false;
  if (done) return;
  done = true;
  // Each component describes itself in its own source file; this is only the
  // list of names, a base before the types derived from it.
  TypeRegistry& reg = Types();
  reg.Register<SoundObject>("SoundObject");
  reg.Register<MoneyManager>("MoneyManager");
  reg.Register<Lifebar>("Lifebar");
  reg.Register<AlcoBar>("AlcoBar");
  reg.Register<MainGame>("MainGame");
  reg.Register<BlueZhovrak>("BlueZhovrak");
  reg.Register<MainMenu>("MainMenu");
  reg.Register<ShelfSuper>("ShelfSuper");
  reg.Register<DroppedItems>("DroppedItems");
  reg.Register<FlyingItems>("FlyingItems");
  reg.Register<CameraAcc>("CameraAcc");
  reg.Register<ResolutionAdapter>("ResolutionAdapter");
  reg.Register<ChandelierMove>("ChandelierMove");
  reg.Register<DotsAnimation>("DotsAnimation");
  reg.Register<InterfaceElement>("InterfaceElement");

  reg.Register<AlertBase>("AlertBase");
  reg.Register<AlertPause, AlertBase>("AlertPause");
  reg.Register<AlertHelp, AlertBase>("AlertHelp");
  reg.Register<AlertWin, AlertBase>("AlertWin");
  reg.Register<AlertLose, AlertBase>("AlertLose");

  reg.Register<Zhovrak>("Zhovrak");
  reg.Register<Head>("Head");
  reg.Register<Ballon>("Ballon");

  reg.Register<Punch>("Punch");
}

}  // namespace zh
