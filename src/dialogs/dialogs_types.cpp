// Registers the dialogs components with the engine's type table.
#include "dialogs/alert_base.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_win.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "platform/type_registry.h"

namespace zh {

// Each entry pairs a name with a member pointer by hand; the compiler checks the pointer but not
// the text, so a renamed member needs its string looked at too. AlertBase goes first, and the
// other dialogs name it as their base instead of listing its members again.
void RegisterDialogTypes(TypeRegistry& reg) {
  // fromPause is a static of the class, hence Static: one value shared by all dialogs rather than
  // one per object.
  reg.Register<AlertBase>("AlertBase")
      .Field("main", &AlertBase::main)
      .Field("pixel", &AlertBase::pixel)
      .Field("hideY", &AlertBase::hideY)
      .Field("showY", &AlertBase::showY)
      .Method("Open", &AlertBase::Open)
      .Method("Close", &AlertBase::Close)
      .Method("OffAll", &AlertBase::OffAll)
      .Method("LoadMainMenu", &AlertBase::LoadMainMenu)
      .Method("Restart", &AlertBase::Restart)
      .Static("fromPause", &AlertBase::fromPause);

  reg.Register<AlertPause, AlertBase>("AlertPause")
      .Field("play", &AlertPause::play)
      .Field("restart", &AlertPause::restart)
      .Field("music_on", &AlertPause::music_on)
      .Field("music_off", &AlertPause::music_off)
      .Field("sounds_on", &AlertPause::sounds_on)
      .Field("sounds_off", &AlertPause::sounds_off)
      .Field("help", &AlertPause::help)
      .Field("upgrade", &AlertPause::upgrade)
      .Field("buy_weapon", &AlertPause::buy_weapon)
      .Field("show_AD_btn", &AlertPause::show_AD_btn)
      .Field("show_AD_btn_GRAY", &AlertPause::show_AD_btn_GRAY)
      .Method("OpenHelp", &AlertPause::OpenHelp)
      .Method("Resume", &AlertPause::Resume)
      .Method("RestartGame", &AlertPause::RestartGame);

  // Unlike AlertPause, it adds fields alone.
  reg.Register<AlertHelp, AlertBase>("AlertHelp")
      .Field("texts", &AlertHelp::texts)
      .Field("arrows", &AlertHelp::arrows)
      .Field("next", &AlertHelp::next)
      .Field("current", &AlertHelp::current);

  // These names are also listed in AlertWin::Describe, so a change to one list belongs in both.
  // LoadMainMenu, which LeaveFor calls after a delay, is registered with AlertBase.
  reg.Register<AlertWin, AlertBase>("AlertWin")
      .Field("close", &AlertWin::close)
      .Field("upgrade", &AlertWin::upgrade)
      .Field("buy_weapon", &AlertWin::buy_weapon)
      .Field("moneyManager", &AlertWin::moneyManager)
      .Field("voices", &AlertWin::voices);

  // Several names recur from AlertPause and AlertWin; they are registered again because
  // AlertBase's entry does not carry them.
  reg.Register<AlertLose, AlertBase>("AlertLose")
      .Field("restart", &AlertLose::restart)
      .Field("upgrade", &AlertLose::upgrade)
      .Field("buy_weapon", &AlertLose::buy_weapon)
      .Field("exit", &AlertLose::exit)
      .Field("show_AD_btn", &AlertLose::show_AD_btn)
      .Field("show_AD_btn_GRAY", &AlertLose::show_AD_btn_GRAY)
      .Field("moneyManager", &AlertLose::moneyManager);
}

}  // namespace zh
