/*
 * Runs the weapon market window: its tabs, its slide in and out, and the refresh of its cards and
 * markers. Show opens the first tab, has the cards re-read the store and slides both parts in;
 * Hide slides them out and schedules OffAll and the return to the village map. The closing_ flag
 * spans the time from Hide to the next Show and stops taps here, while the cards consult it
 * through closing() before opening their dialog.
 */
#include "menu/tonya_market_large.h"

#include "fight/money_manager.h"
#include "menu/btn_for_tonya_market.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/menu_helpers.h"
#include "menu/tonya_item_large_market.h"
#include "platform/engine.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// An unset manager gives an empty ref, which menu::Show skips, so callers need no test of their
// own.
ObjectRef CounterOf(const Ref<MoneyManager>& m) { return m ? m->object().Ref() : ObjectRef(); }

}  // namespace

void TonyaMarketLarge::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
  UpdateItemsStates();
}

void TonyaMarketLarge::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void TonyaMarketLarge::UpdateItemsStates() {
  // The markers read what the items have just worked out.
  for (const Ref<TonyaItemLargeMarket>& item : marketItems)
    if (TonyaItemLargeMarket* i = item.get()) i->CheckState();
  for (const Ref<BtnForTonyaMarket>& marker : btnsForActions)
    if (BtnForTonyaMarket* b = marker.get()) b->CheckWeaponsStatus();
}

void TonyaMarketLarge::OpenTab(int tabNum) {
  for (size_t i = 0; i < marketTabs.size(); ++i) {
    // actBtn is the look of a tab that can be tapped and inactBtn that of the open one, so exactly
    // one of the two is switched on per tab. A tabNum outside the list closes every page.
    const bool open = static_cast<int>(i) == tabNum;
    menu::Show(marketTabs[i].actBtn, !open);
    menu::Show(marketTabs[i].inactBtn, open);
    menu::Show(marketTabs[i].page, open);
  }
}

void TonyaMarketLarge::OnTap(const GestureEvent& e) {
  if (closing_) return;
  SceneObject* picked = e.Picked();
  if (!picked) return;
  // The order matters: a button's position here is the index into marketTabs, so levelsBtn opens
  // tab 1.
  const ObjectRef* tabs[] = {&weaponBtn, &levelsBtn, &superBtn};
  for (int i = 0; i < 3; ++i)
    if (*tabs[i] && picked == tabs[i]->get()) OpenTab(i);
}

void TonyaMarketLarge::Show() {
  // Cleared here and nowhere else; without it, tabs and cards would ignore taps once the market
  // had been closed.
  closing_ = false;
  OpenTab(0);
  for (const Ref<TonyaItemLargeMarket>& item : marketItems)
    if (TonyaItemLargeMarket* i = item.get()) i->CheckState();
  if (MainMenu* m = mainMenu.get()) menu::Show(m->generalBack, true);
  // This numbering is not the one MarketsWindow::Hide takes, where 1 leads to this window and 3 to
  // the title.
  MainMenu::currentWindow = 3;
  menu::Show(CounterOf(moneyManager), true);
  menu::Show(topPart, true);
  menu::Show(downPart, true);
  menu::Slide(topPart, AXIS_Y, 0);
  menu::Slide(downPart, AXIS_Y, 0);
  PlayOneOf(voicesPath);
}

void TonyaMarketLarge::Hide() {
  // Set before the slide starts, so that a tap during it neither switches tabs nor opens a dialog
  // that would end up over the map.
  closing_ = true;
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  // The counter disappears at once, while the two parts stay active until OffAll so their slide
  // can be seen.
  menu::Show(CounterOf(moneyManager), false);
  menu::Slide(topPart, AXIS_Y, kTopAwayY);
  menu::Slide(downPart, AXIS_Y, kDownAwayY);
  // The delay equals menu::Slide's default time, so the parts are switched off as they arrive and
  // the map comes in then.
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

void TonyaMarketLarge::PlayVoice(const std::string& path) { menu::PlayVoice(soundObject, path); }

void TonyaMarketLarge::PlayOneOf(const std::vector<std::string>& paths) {
  menu::PlayOneOf(soundObject, paths);
}

void TonyaMarketLarge::Describe(TypeBuilder<TonyaMarketLarge>& t) {
  t.Required("mainMenu", &TonyaMarketLarge::mainMenu)
      .Field("moneyManager", &TonyaMarketLarge::moneyManager)
      .Field("marketItems", &TonyaMarketLarge::marketItems)
      .Field("btnsForActions", &TonyaMarketLarge::btnsForActions)
      .Field("topPart", &TonyaMarketLarge::topPart)
      .Field("downPart", &TonyaMarketLarge::downPart)
      .Field("weaponBtn", &TonyaMarketLarge::weaponBtn)
      .Field("levelsBtn", &TonyaMarketLarge::levelsBtn)
      .Field("superBtn", &TonyaMarketLarge::superBtn)
      .Field("marketTabs", &TonyaMarketLarge::marketTabs)
      .Field("soundObject", &TonyaMarketLarge::soundObject)
      .Field("voicesPath", &TonyaMarketLarge::voicesPath)
      .Field("voicesPathBuy", &TonyaMarketLarge::voicesPathBuy)
      .Method("UpdateItemsStates", &TonyaMarketLarge::UpdateItemsStates)
      .Method("Show", &TonyaMarketLarge::Show)
      .Method("Hide", &TonyaMarketLarge::Hide)
      .Method("OpenMarkets", &TonyaMarketLarge::OpenMarkets)
      .Method("OffAll", &TonyaMarketLarge::OffAll);
}

}  // namespace zh
