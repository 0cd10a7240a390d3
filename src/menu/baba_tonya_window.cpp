/*
 * Runs a menu window whose two parts, cloud and other, slide along the Y axis. Show turns the
 * parts on and slides them in; Hide slides them away and, after MainMenu::timeForWindows, switches
 * them off and opens the markets window. Between the two, closing_ blocks taps, and ad_act, set by
 * CheckBtns, tells Update to hold the greyed advert button in place.
 */
#include "menu/baba_tonya_window.h"

#include "dialogs/alert_earn_money.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/window_slide.h"
#include "platform/engine.h"
#include "platform/type_registry.h"

namespace zh {

void BabaTonyaWindow::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

// Zero means no handler is registered, so a second call removes nothing.
void BabaTonyaWindow::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

// Repeated on each update while ad_act is set, so the grey button wins even if something else
// switches the pair.
void BabaTonyaWindow::Update() {
  if (!ad_act) return;
  menu::Show(show_ad_btn_gray, true);
  menu::Show(show_ad_btn, false);
}

void BabaTonyaWindow::OnTap(const GestureEvent& e) {
  // A window on its way out opens nothing over the next one.
  if (closing_) return;
  // Without the first test, an unset earn_btn would equal a null pick.
  if (earn_btn && e.Picked() == earn_btn.get())
    if (AlertEarnMoney* alert = alertEarnMoney.get()) alert->Open();
}

void BabaTonyaWindow::CheckBtns() {
  ad_act = menu::CheckEarnButtons(engine().store(), earn_btn, show_ad_btn, show_ad_btn_gray);
}

void BabaTonyaWindow::Show() {
  closing_ = false;
  // Settles which buttons show before the parts become visible.
  CheckBtns();
  if (MainMenu* m = mainMenu.get()) menu::Show(m->generalBack, true);
  MainMenu::currentWindow = 3;
  menu::Show(moneyManager, true);
  menu::Show(cloud, true);
  menu::Show(other, true);
  menu::Slide(cloud, AXIS_Y, kCloudShownY);
  menu::Slide(other, AXIS_Y, kOtherShownY);
}

void BabaTonyaWindow::Hide() {
  // Stays set until the next Show, so taps are also ignored after the slide has ended.
  closing_ = true;
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  menu::Show(moneyManager, false);
  menu::Slide(cloud, AXIS_Y, kCloudAwayY);
  menu::Slide(other, AXIS_Y, kOtherAwayY);
  // The parts must stay active while they slide; switching them off at once would cut the movement
  // from view.
  Invoke(&BabaTonyaWindow::OffAll, MainMenu::timeForWindows);
  Invoke(&BabaTonyaWindow::OpenMarkets, MainMenu::timeForWindows);
}

// The coin counter is not handled here because Hide has already switched it off.
void BabaTonyaWindow::OffAll() {
  menu::Show(cloud, false);
  menu::Show(other, false);
}

void BabaTonyaWindow::OpenMarkets() {
  if (MainMenu* m = mainMenu.get())
    if (MarketsWindow* w = m->marketsWindow.get()) w->Show();
}

void BabaTonyaWindow::Describe(TypeBuilder<BabaTonyaWindow>& t) {
  t.Field("mainMenu", &BabaTonyaWindow::mainMenu)
      .Field("moneyManager", &BabaTonyaWindow::moneyManager)
      .Field("cloud", &BabaTonyaWindow::cloud)
      .Field("other", &BabaTonyaWindow::other)
      .Field("earn_btn", &BabaTonyaWindow::earn_btn)
      .Field("show_ad_btn", &BabaTonyaWindow::show_ad_btn)
      .Field("show_ad_btn_gray", &BabaTonyaWindow::show_ad_btn_gray)
      .Field("alertEarnMoney", &BabaTonyaWindow::alertEarnMoney)
      .Field("ad_act", &BabaTonyaWindow::ad_act)
      .Method("CheckBtns", &BabaTonyaWindow::CheckBtns)
      .Method("Show", &BabaTonyaWindow::Show)
      .Method("Hide", &BabaTonyaWindow::Hide)
      .Method("OffAll", &BabaTonyaWindow::OffAll)
      .Method("OpenMarkets", &BabaTonyaWindow::OpenMarkets);
}

}  // namespace zh
