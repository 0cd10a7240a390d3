/*
 * Presents the costume sheets of the location in MainMenu::currentLevel, choosing open or closed
 * ones from the saved number of costumes beaten there. Show fills the window, slides it in and
 * opens the reward dialog if a reward marker is stored. Hide slides it out, then OffAll clears the
 * sheets and OpenMarkets brings up the next window. Show only turns sheets on, so it relies on
 * OffAll having cleared those of the previous location.
 */
#include "menu/levels_window.h"

#include <algorithm>

#include "dialogs/alert_get100.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "menu/markets_window.h"
#include "menu/menu_helpers.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {
namespace {

// An empty string means no fault. More than three sheets also pass; only a shorter list is
// reported.
std::string SheetsFault(const std::vector<ObjectRef>& sheets) {
  if (sheets.size() >= LevelsWindow::kSheets) return "";
  return "holds " + std::to_string(sheets.size()) + " sheets; a location has 3 costumes";
}

}  // namespace

void LevelsWindow::Show() {
  MainMenu::currentWindow = 2;
  menu::Show(levels, true);
  // OffAll leaves the icons alone, so the one from the last location shown has to be switched off
  // here.
  menu::Show(house_icon, false);
  menu::Show(lake_icon, false);
  menu::Show(field_icon, false);
  struct Place {
    const ObjectRef* icon;
    const char* key;
  } places[] = {{&house_icon, SavedState::kOpenLevels},
                {&lake_icon, SavedState::kOpenLevelsLake},
                {&field_icon, SavedState::kOpenLevelsField}};
  const int level = MainMenu::currentLevel;
  // For any other level the window still slides in, but without an icon or sheets.
  if (level >= 0 && level < 3) {
    const Place& p = places[level];
    menu::Show(*p.icon, true);
    const int beaten = SavedState::CostumesBeaten(engine().store(), p.key);
    // The next costume after the beaten ones is open too. With 0 beaten, sheet 0 is open and 1 and
    // 2 are closed; with 1 beaten, 0 and 1 are open and 2 is closed; with 2 beaten, all three are
    // open. CostumesBeaten keeps the number in 0..2, so the cast below never meets a negative.
    for (size_t i = 0; i < sheets.size() && static_cast<int>(i) <= beaten; ++i) menu::Show(sheets[i], true);
    for (size_t i = static_cast<size_t>(beaten) + 1; i < sheets_closed.size(); ++i)
      menu::Show(sheets_closed[i], true);
  }
  menu::Slide(levels, AXIS_Y, 0, ease::OutBack);
  const Store& store = engine().store();
  // Only the presence of a marker key counts, not its value, and one is enough.
  const bool newCostume = std::any_of(std::begin(AlertGet100::kMarkers), std::end(AlertGet100::kMarkers),
                                      [&](const AlertGet100::Marker& m) { return store.HasKey(m.key); });
  if (newCostume)
    if (AlertGet100* reward = alertGet100.get()) reward->Open();
}

void LevelsWindow::Hide() {
  if (MainMenu* m = mainMenu.get()) m->BeginSlide();
  menu::Slide(levels, AXIS_Y, kAwayY, ease::InBack);
  // Delayed so that the sheets do not vanish while the window is still sliding.
  Invoke(&LevelsWindow::OffAll, MainMenu::timeForWindows);
  Invoke(&LevelsWindow::OpenMarkets, MainMenu::timeForWindows);
}

void LevelsWindow::OffAll() {
  menu::Show(levels, false);
  for (const ObjectRef& s : sheets) menu::Show(s, false);
  for (const ObjectRef& s : sheets_closed) menu::Show(s, false);
}

void LevelsWindow::OpenMarkets() {
  if (MainMenu* m = mainMenu.get())
    if (MarketsWindow* w = m->marketsWindow.get()) w->Show();
}

void LevelsWindow::Describe(TypeBuilder<LevelsWindow>& t) {
  t.Required("mainMenu", &LevelsWindow::mainMenu)
      .Required("alertGet100", &LevelsWindow::alertGet100)
      .Required("levels", &LevelsWindow::levels)
      .Field("house_icon", &LevelsWindow::house_icon)
      .Field("lake_icon", &LevelsWindow::lake_icon)
      .Field("field_icon", &LevelsWindow::field_icon)
      // One sheet per costume: the number beaten (up to 2) indexes them.
      .Field("sheets", &LevelsWindow::sheets)
      .Check([](const LevelsWindow& w, const Scene&) { return SheetsFault(w.sheets); })
      .Field("sheets_closed", &LevelsWindow::sheets_closed)
      .Check([](const LevelsWindow& w, const Scene&) { return SheetsFault(w.sheets_closed); })
      .Method("Show", &LevelsWindow::Show)
      .Method("Hide", &LevelsWindow::Hide)
      .Method("OffAll", &LevelsWindow::OffAll)
      .Method("OpenMarkets", &LevelsWindow::OpenMarkets);
}

}  // namespace zh
