/*
 * Pays and records the win as soon as the dialog is shown, before any button is tapped. OnEnable
 * hands over the coins, Unlock turns the costume and location just played into saved progress, and
 * a single Save then covers both. The buttons differ only in the number LeaveFor stores before it
 * schedules the main menu.
 */
#include "dialogs/alert_win.h"

#include <array>

#include "enemy/zhovrak.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

struct LocationKeys {
  const char* progress;
  const char* firstMarker;   // costume 1 just unlocked
  const char* secondMarker;  // costume 2 just unlocked
};

// Indexed by MainMenu::currentLevel, so the order of the rows is fixed: the lake is 1 and the
// field is 2.
constexpr std::array<LocationKeys, 3> kLocations{{
    {SavedState::kOpenLevels, SavedState::kOpenM9, SavedState::kOpenN10},
    {SavedState::kOpenLevelsLake, SavedState::kLakeOpenM9, SavedState::kLakeOpenN10},
    {SavedState::kOpenLevelsField, SavedState::kFieldOpenM9, SavedState::kFieldOpenN10},
}};

}  // namespace

void AlertWin::OnEnable() {
  if (!voices.empty())
    PlayVoice(voices[static_cast<size_t>(engine().random().Range(0, static_cast<int>(voices.size())))]);
  Store& store = engine().store();
  MoneyManager::SetMoney(store, kWinCoins);
  Unlock();
  store.SetInt(SavedState::kBroom, 1);
  store.Save();
  if (MoneyManager* purse = moneyManager.get()) purse->UpdateLabel();
  AlertBase::OnEnable();
}

void AlertWin::Unlock() {
  Store& store = engine().store();
  const int c = Zhovrak::currentRole;
  const int level = MainMenu::currentLevel;
  // A level without a row in kLocations leaves the costume progress alone.
  if (level >= 0 && level < static_cast<int>(kLocations.size())) {
    const LocationKeys& keys = kLocations[static_cast<size_t>(level)];
    // Only a win over the highest costume unlocked so far opens the next one.
    const int progress = SavedState::CostumesBeaten(store, keys.progress);
    // With progress 1, beating costume 1 sets secondMarker and stores 2, while beating costume 0
    // again changes nothing. The c < 2 test keeps the progress from reaching 3.
    if (c == progress && c < 2) {
      if (progress == 0) store.SetInt(keys.firstMarker, 1);
      if (progress == 1) store.SetInt(keys.secondMarker, 1);
      store.SetInt(keys.progress, c + 1);
    }
  }
  // Kept outside the progress check: a repeated win over costume 2 just writes the same 1 again.
  if (c == 2 && level == 0) store.SetInt(SavedState::kLakeIsOpen, 1);
  if (c == 2 && level == 1) store.SetInt(SavedState::kFieldIsOpen, 1);
}

void AlertWin::OnDisable() {
  if (auto* audio = object().GetComponent<AudioSource>()) audio->ClearClip();
  AlertBase::OnDisable();
}

void AlertWin::PlayVoice(const std::string& path) {
  if (!SavedState::SoundsOn(engine().store())) return;
  auto* audio = object().GetComponent<AudioSource>();
  if (!audio) return;
  if (audio->SetClip(path)) audio->Play();
}

void AlertWin::LeaveFor(int loadFromGame) {
  Store& store = engine().store();
  store.SetInt(SavedState::kLoadFromGame, loadFromGame);
  // Saved before the delayed load, so the choice is already stored when the menu comes up.
  store.Save();
  Close();
  Invoke(&AlertWin::LoadMainMenu, 1);
}

void AlertWin::OnTap(const GestureEvent& e) {
  if (Is(e, close)) LeaveFor(3);
  if (Is(e, upgrade)) LeaveFor(2);
  if (Is(e, buy_weapon)) LeaveFor(1);
}

void AlertWin::Describe(TypeBuilder<AlertWin>& t) {
  t.Field("close", &AlertWin::close)
      .Field("upgrade", &AlertWin::upgrade)
      .Field("buy_weapon", &AlertWin::buy_weapon)
      .Field("moneyManager", &AlertWin::moneyManager)
      .Field("voices", &AlertWin::voices);
}

}  // namespace zh
