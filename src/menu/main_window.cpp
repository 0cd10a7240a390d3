/*
 * Brings the title window in and out with tweens lasting MainMenu::timeForWindows, and chooses the
 * window that follows it. Show switches the parts on and animates them in. Hide starts the
 * opposite tweens, then schedules OffAll and at most one of the Open methods for the moment they
 * end, the choice coming from kLoadFromGame in the store. The Open methods reach their window
 * through mainMenu and do nothing if either ref is empty.
 */
#include "menu/main_window.h"

#include "fight/saved_state.h"
#include "menu/levels_window.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/menu_helpers.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrades_window.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void MainWindow::Show() {
  menu::EnableCollider(play_but, true);
  MainMenu::currentWindow = 0;
  menu::Show(buttons, true);
  menu::Show(zhova, true);
  if (SceneObject* p = play_but.get()) {
    // Scaled to zero in x and y first, so the tween has something to grow from; z is 1 throughout,
    // as AXIS_XY leaves it out.
    p->localScale = {0, 0, 1};
    p->SetActive(true);
    scene().tweens().ScaleTo(*p, {1, 1, 1}, AXIS_XY,
                             {.time = MainMenu::timeForWindows, .ease = ease::OutBack});
  }
  menu::Slide(buttons, AXIS_X, 0);
  // Transparent before the fade starts, so the picture does not appear at its old alpha while
  // waiting for the first update.
  menu::SetAlpha(zhova, 0);
  menu::Fade(zhova, 0, 1, Handle());
}

void MainWindow::Hide() {
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  // Switched off at once rather than in OffAll, so the button has no collider to hit while it
  // shrinks.
  menu::EnableCollider(play_but, false);
  menu::Slide(buttons, AXIS_X, kButtonsAway);
  if (SceneObject* p = play_but.get())
    scene().tweens().ScaleTo(*p, {0, 0, 1}, AXIS_XY,
                             {.time = MainMenu::timeForWindows, .ease = ease::InBack});
  const double t = MainMenu::timeForWindows;
  Invoke(&MainWindow::OffAll, t);
  Store& store = engine().store();
  // Read afresh at each step: once one has reset the key, the later ones find 0.
  if (store.GetInt(SavedState::kLoadFromGame) == 0) Invoke(&MainWindow::OpenMarkets, t);
  struct Next {
    int value;
    void (MainWindow::*open)();
  };
  // With 2 stored, the entry for 1 is skipped, the entry for 2 resets the key, saves and schedules
  // OpenYoga, and the entry for 3 then compares with 0 and is skipped. The reset makes the request
  // good for one Hide: the next one leads to the map again.
  for (const Next& n :
       {Next{1, &MainWindow::OpenTonya}, Next{2, &MainWindow::OpenYoga}, Next{3, &MainWindow::OpenLevels}}) {
    if (store.GetInt(SavedState::kLoadFromGame) != n.value) continue;
    store.SetInt(SavedState::kLoadFromGame, 0);
    store.Save();
    Invoke(n.open, t);
  }
  menu::Fade(zhova, 1, 0, Handle());
}

void MainWindow::OffAll() {
  menu::Show(buttons, false);
  menu::Show(zhova, false);
  menu::Show(play_but, false);
}

void MainWindow::OpenMarkets() {
  if (MainMenu* m = mainMenu.get())
    if (MarketsWindow* w = m->marketsWindow.get()) w->Show();
}

void MainWindow::OpenTonya() {
  if (MainMenu* m = mainMenu.get())
    if (TonyaMarketLarge* w = m->tonyaLargeWindow.get()) w->Show();
}

void MainWindow::OpenYoga() {
  if (MainMenu* m = mainMenu.get())
    if (UpgradesWindow* w = m->upgradesWindow.get()) w->Show();
}

void MainWindow::OpenLevels() {
  if (MainMenu* m = mainMenu.get())
    if (LevelsWindow* w = m->levelsWindow.get()) w->Show();
}

void MainWindow::Describe(TypeBuilder<MainWindow>& t) {
  t.Required("mainMenu", &MainWindow::mainMenu)
      .Field("buttons", &MainWindow::buttons)
      .Field("zhova", &MainWindow::zhova)
      .Required("play_but", &MainWindow::play_but)
      .Method("Show", &MainWindow::Show)
      .Method("Hide", &MainWindow::Hide)
      .Method("OffAll", &MainWindow::OffAll)
      .Method("OpenMarkets", &MainWindow::OpenMarkets)
      .Method("OpenTonya", &MainWindow::OpenTonya)
      .Method("OpenYoga", &MainWindow::OpenYoga)
      .Method("OpenLevels", &MainWindow::OpenLevels);
}

}  // namespace zh
