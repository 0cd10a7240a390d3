/*
 * Slides the training yard in and out, opens the alert for earning coins and hands over to the
 * markets window. Show clears closing_ and Hide sets it, and taps are ignored in between. Hide
 * only starts the slide; OffAll and OpenMarkets finish the job after MainMenu::timeForWindows.
 * CheckBtns stores its result in ad_act, which Update acts on.
 */
#include "menu/upgrades_window.h"

#include "dialogs/alert_earn_money.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/window_slide.h"
#include "platform/engine.h"
#include "platform/type_registry.h"

namespace zh {

void UpgradesWindow::OnEnable() {
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
}

void UpgradesWindow::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void UpgradesWindow::Update() {
  // While ad_act is set, the gray button replaces the normal one again on every frame, whatever
  // else has switched them.
  if (!ad_act) return;
  menu::Show(show_ad_btn_gray, true);
  menu::Show(show_ad_btn, false);
}

void UpgradesWindow::OnTap(const GestureEvent& e) {
  // A window on its way out opens nothing over the next one.
  if (closing_) return;
  // The first test matters when a tap hits nothing: a null pick would otherwise equal an unset
  // button.
  if (earn_btn && e.Picked() == earn_btn.get())
    if (AlertEarnMoney* alert = alertEarnMoney.get()) alert->Open();
}

void UpgradesWindow::CheckBtns() {
  ad_act = menu::CheckEarnButtons(engine().store(), earn_btn, show_ad_btn, show_ad_btn_gray);
}

void UpgradesWindow::Show() {
  closing_ = false;
  CheckBtns();
  if (MainMenu* m = mainMenu.get()) menu::Show(m->generalBack, true);
  MainMenu::currentWindow = 4;
  menu::Show(moneyManager, true);
  // OffAll switched these two off after the last slide out, so they are switched on again before
  // they move.
  menu::Show(cloud, true);
  menu::Show(other, true);
  menu::Slide(cloud, AXIS_Y, kCloudShownY);
  menu::Slide(other, AXIS_Y, kOtherShownY);
}

void UpgradesWindow::Hide() {
  closing_ = true;
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  menu::Show(moneyManager, false);
  menu::Slide(cloud, AXIS_Y, kCloudAwayY);
  menu::Slide(other, AXIS_Y, kOtherAwayY);
  // Switching the parts off right here would cut the slide short, so both steps wait. They are
  // called by member pointer, which needs them registered in Describe.
  Invoke(&UpgradesWindow::OffAll, MainMenu::timeForWindows);
  Invoke(&UpgradesWindow::OpenMarkets, MainMenu::timeForWindows);
}

void UpgradesWindow::OffAll() {
  menu::Show(cloud, false);
  menu::Show(other, false);
}

void UpgradesWindow::OpenMarkets() {
  // If either link is unset, no window opens after this one has gone.
  if (MainMenu* m = mainMenu.get())
    if (MarketsWindow* w = m->marketsWindow.get()) w->Show();
}

void UpgradesWindow::Describe(TypeBuilder<UpgradesWindow>& t) {
  t.Field("mainMenu", &UpgradesWindow::mainMenu)
      .Field("moneyManager", &UpgradesWindow::moneyManager)
      .Field("cloud", &UpgradesWindow::cloud)
      .Field("other", &UpgradesWindow::other)
      .Field("earn_btn", &UpgradesWindow::earn_btn)
      .Field("show_ad_btn", &UpgradesWindow::show_ad_btn)
      .Field("show_ad_btn_gray", &UpgradesWindow::show_ad_btn_gray)
      .Field("alertEarnMoney", &UpgradesWindow::alertEarnMoney)
      .Field("ad_act", &UpgradesWindow::ad_act)
      .Method("CheckBtns", &UpgradesWindow::CheckBtns)
      .Method("Show", &UpgradesWindow::Show)
      .Method("Hide", &UpgradesWindow::Hide)
      .Method("OffAll", &UpgradesWindow::OffAll)
      .Method("OpenMarkets", &UpgradesWindow::OpenMarkets);
}

}  // namespace zh
