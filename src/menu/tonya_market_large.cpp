#include "menu/tonya_market_large.h"

#include "fight/money_manager.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/window_slide.h"
#include "platform/engine.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

ObjectRef CounterOf(const Ref<MoneyManager>& m) { return m ? m->object().Ref() : ObjectRef(); }

}  // namespace

void TonyaMarketLarge::Show() {
  closing_ = false;
  if (MainMenu* m = mainMenu.get()) menu::Show(m->generalBack, true);
  MainMenu::currentWindow = 3;
  menu::Show(CounterOf(moneyManager), true);
  menu::Show(topPart, true);
  menu::Show(downPart, true);
  menu::Slide(topPart, AXIS_Y, 0);
  menu::Slide(downPart, AXIS_Y, 0);
}

void TonyaMarketLarge::Hide() {
  closing_ = true;
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  menu::Show(CounterOf(moneyManager), false);
  menu::Slide(topPart, AXIS_Y, kTopAwayY);
  menu::Slide(downPart, AXIS_Y, kDownAwayY);
  Invoke(&TonyaMarketLarge::OffAll, MainMenu::timeForWindows);
  Invoke(&TonyaMarketLarge::OpenMarkets, MainMenu::timeForWindows);
}

void TonyaMarketLarge::OpenMarkets() {
  if (MainMenu* m = mainMenu.get())
    if (MarketsWindow* w = m->marketsWindow.get()) w->Show();
}

void TonyaMarketLarge::OffAll() {
  menu::Show(topPart, false);
  menu::Show(downPart, false);
}

void TonyaMarketLarge::Describe(TypeBuilder<TonyaMarketLarge>& t) {
  t.Field("mainMenu", &TonyaMarketLarge::mainMenu)
      .Field("moneyManager", &TonyaMarketLarge::moneyManager)
      .Field("topPart", &TonyaMarketLarge::topPart)
      .Field("downPart", &TonyaMarketLarge::downPart)
      .Method("Show", &TonyaMarketLarge::Show)
      .Method("Hide", &TonyaMarketLarge::Hide)
      .Method("OpenMarkets", &TonyaMarketLarge::OpenMarkets)
      .Method("OffAll", &TonyaMarketLarge::OffAll)
      .Check([](const TonyaMarketLarge& w, std::vector<std::string>& problems) {
        RequireSet(problems, {{"mainMenu", static_cast<bool>(w.mainMenu)}});
      });
}

}  // namespace zh
