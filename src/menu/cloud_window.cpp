/*
 * Carries the shared behaviour of two-part menu windows, while a subclass supplies the window
 * number and slide positions through Where. Show slides the parts in and sets the current window;
 * Hide slides them out and, after MainMenu::timeForWindows, switches them off and opens the
 * markets window. closing_ separates the two states for taps, and ad_act passes the result of
 * CheckBtns on to Update.
 */
#include "menu/cloud_window.h"

#include "dialogs/alert_earn_money.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/menu_helpers.h"
#include "platform/engine.h"
#include "platform/type_registry.h"

namespace zh {

void CloudWindow::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

// Clearing the id makes a repeated disable harmless and lets OnEnable store a fresh one.
void CloudWindow::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

// Works in one direction only: it can grey the advert button but not bring the normal one back.
// That choice belongs to CheckBtns.
void CloudWindow::Update() {
  if (!ad_act) return;
  menu::Show(show_ad_btn_gray, true);
  menu::Show(show_ad_btn, false);
}

void CloudWindow::OnTap(const GestureEvent& e) {
  // A window on its way out opens nothing over the next one.
  if (closing_) return;
  if (earn_btn && e.Picked() == earn_btn.get())
    if (AlertEarnMoney* alert = alertEarnMoney.get()) alert->Open();
}

void CloudWindow::CheckBtns() {
  ad_act = menu::CheckEarnButtons(engine().store(), earn_btn, show_ad_btn, show_ad_btn_gray);
}

void CloudWindow::Show() {
  // With the layout {3, 4.23, 6.5, 0, -9.5} the window becomes number 3, the cloud slides to 4.23
  // and the rest to 0; Hide later sends them to 6.5 and -9.5.
  const Layout at = Where();
  closing_ = false;
  CheckBtns();
  if (MainMenu* m = mainMenu.get()) menu::Show(m->generalBack, true);
  MainMenu::currentWindow = at.window;
  menu::Show(moneyManager, true);
  menu::Show(cloud, true);
  menu::Show(other, true);
  menu::Slide(cloud, AXIS_Y, at.cloudShown);
  menu::Slide(other, AXIS_Y, at.otherShown);
}

void CloudWindow::Hide() {
  const Layout at = Where();
  closing_ = true;
  // Tells the menu that a slide has begun, so that taps between windows wait until the next one is
  // in.
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  menu::Show(moneyManager, false);
  menu::Slide(cloud, AXIS_Y, at.cloudAway);
  menu::Slide(other, AXIS_Y, at.otherAway);
  // Both calls wait the same time, so the parts stay visible on their way out and the markets
  // window does not open over them early.
  Invoke(&CloudWindow::OffAll, MainMenu::timeForWindows);
  Invoke(&CloudWindow::OpenMarkets, MainMenu::timeForWindows);
}

void CloudWindow::OffAll() {
  menu::Show(cloud, false);
  menu::Show(other, false);
}

// If either reference is empty, no window follows the one that closed.
void CloudWindow::OpenMarkets() {
  if (MainMenu* m = mainMenu.get())
    if (MarketsWindow* w = m->marketsWindow.get()) w->Show();
}

void CloudWindow::Describe(TypeBuilder<CloudWindow>& t) {
  t.Required("mainMenu", &CloudWindow::mainMenu)
      .Field("moneyManager", &CloudWindow::moneyManager)
      .Required("cloud", &CloudWindow::cloud)
      .Required("other", &CloudWindow::other)
      .Field("earn_btn", &CloudWindow::earn_btn)
      .Field("show_ad_btn", &CloudWindow::show_ad_btn)
      .Field("show_ad_btn_gray", &CloudWindow::show_ad_btn_gray)
      .Field("alertEarnMoney", &CloudWindow::alertEarnMoney)
      .Field("ad_act", &CloudWindow::ad_act)
      .Method("CheckBtns", &CloudWindow::CheckBtns)
      .Method("Show", &CloudWindow::Show)
      .Method("Hide", &CloudWindow::Hide)
      .Method("OffAll", &CloudWindow::OffAll)
      .Method("OpenMarkets", &CloudWindow::OpenMarkets);
}

}  // namespace zh
