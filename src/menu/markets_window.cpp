/*
 * Runs the village map: slides it in and out, keeps the locked looks in step with the store, and
 * hands over to the next window. While the map is active, Update refreshes both looks through
 * ShowLock, which combines the menu's LocationShipped with the stored flag read by Open. Hide
 * starts the slide and schedules OffAll together with the Open method chosen by its argument, both
 * for the end of the window time.
 */
#include "menu/markets_window.h"

#include "fight/saved_state.h"
#include "menu/levels_window.h"
#include "menu/main_menu.h"
#include "menu/main_window.h"
#include "menu/menu_helpers.h"
#include "menu/tonya_market_large.h"
#include "menu/upgrades_window.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

bool MarketsWindow::Open(int level) const {
  // Any level other than 1 reads the field's key, so callers must pass 1 or 2.
  const char* key = level == 1 ? SavedState::kLakeIsOpen : SavedState::kFieldIsOpen;
  return engine().store().GetInt(key) == 1;
}

void MarketsWindow::ShowLock(const ObjectRef& look, int level) {
  SceneObject* o = look.get();
  if (!o) return;
  const MainMenu* m = mainMenu.get();
  // Without a menu the location counts as shipped. An unshipped one keeps its locked look even if
  // its key holds 1: for level 2 with the key set, !shipped alone turns the look on, and the
  // captions read «Скоро» instead of the price.
  const bool shipped = !m || m->LocationShipped(level);
  o->SetActive(!shipped || !Open(level));
  for (TextLabel* caption : o->GetComponentsInChildren<TextLabel>())
    caption->text = shipped ? "1000" : "Скоро";
}

// The unlock dialog and the fights change what is open while the map is shown.
void MarketsWindow::Update() {
  if (!all || !all->activeInHierarchy()) return;
  ShowLock(lake_locked, 1);
  ShowLock(field_locked, 2);
}

void MarketsWindow::Show() {
  if (MainMenu* m = mainMenu.get()) menu::Show(m->generalBack, true);
  MainMenu::currentWindow = 1;
  menu::Show(all, true);
  // Must follow the activation of all, since Update returns early while it is inactive; this way
  // the looks are right before the slide begins.
  Update();
  menu::Slide(all, AXIS_Y, 0);
}

void MarketsWindow::Hide(int nextWindow) {
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  menu::Slide(all, AXIS_Y, kAwayY);
  if (SceneObject* cam = mapCamera.get()) {
    // Only x changes. The target is built from the camera's world position, hence the world flag
    // on the tween.
    Vec3 middle = cam->Position();
    middle.x = 0;
    scene().tweens().MoveTo(*cam, middle, AXIS_X,
                            {.time = MainMenu::timeForWindows, .ease = ease::Linear, .world = true});
  }
  const double t = MainMenu::timeForWindows;
  Invoke(&MarketsWindow::OffAll, t);
  // These numbers are Hide's own and differ from MainMenu::currentWindow: the weapon market is 1
  // here but sets currentWindow to 3.
  switch (nextWindow) {
    case 0:
      Invoke(&MarketsWindow::OpenLevels, t);
      break;
    case 1:
      Invoke(&MarketsWindow::OpenTonya, t);
      break;
    case 2:
      Invoke(&MarketsWindow::OpenYoga, t);
      break;
    case 3:
      Invoke(&MarketsWindow::OpenMain, t);
      break;
    default:
      break;
  }
}

void MarketsWindow::OffAll() { menu::Show(all, false); }

void MarketsWindow::OpenLevels() {
  if (MainMenu* m = mainMenu.get())
    if (LevelsWindow* w = m->levelsWindow.get()) w->Show();
}

void MarketsWindow::OpenTonya() {
  if (MainMenu* m = mainMenu.get())
    if (TonyaMarketLarge* w = m->tonyaLargeWindow.get()) w->Show();
}

void MarketsWindow::OpenYoga() {
  if (MainMenu* m = mainMenu.get())
    if (UpgradesWindow* w = m->upgradesWindow.get()) w->Show();
}

void MarketsWindow::OpenMain() {
  MainMenu* m = mainMenu.get();
  if (!m) return;
  // The shared background goes off only on the way to the title window; the other three ways out
  // leave it showing.
  menu::Show(m->generalBack, false);
  if (MainWindow* w = m->mainWindow.get()) w->Show();
}

void MarketsWindow::Describe(TypeBuilder<MarketsWindow>& t) {
  t.Required("mainMenu", &MarketsWindow::mainMenu)
      .Required("all", &MarketsWindow::all)
      .Field("lake_locked", &MarketsWindow::lake_locked)
      .Field("field_locked", &MarketsWindow::field_locked)
      .Field("mapCamera", &MarketsWindow::mapCamera)
      .Method("Show", &MarketsWindow::Show)
      .Method("OffAll", &MarketsWindow::OffAll)
      .Method("OpenLevels", &MarketsWindow::OpenLevels)
      .Method("OpenTonya", &MarketsWindow::OpenTonya)
      .Method("OpenYoga", &MarketsWindow::OpenYoga)
      .Method("OpenMain", &MarketsWindow::OpenMain);
}

}  // namespace zh
