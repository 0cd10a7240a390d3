/*
 * Silences the fight's music when the duel is lost and turns each button into a delayed exit.
 * Restart stays in the fight, while the other exits leave a number in the store under
 * kLoadFromGame before the menu is loaded.
 */
#include "dialogs/alert_lose.h"

#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/saved_state.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void AlertLose::OnEnable() {
  Show(show_AD_btn_GRAY, true);
  if (auto* audio = object().GetComponent<AudioSource>())
    audio->SetEnabled(SavedState::SoundsOn(engine().store()));
  if (MainGame* game = main.get())
    if (auto* music = game->object().GetComponent<AudioSource>()) music->Stop();
  AlertBase::OnEnable();
  if (MoneyManager* purse = moneyManager.get()) purse->UpdateLabel();
}

void AlertLose::Update() {
  Show(show_AD_btn_GRAY, true);
  Show(show_AD_btn, false);
}

// The number is saved before the load is queued, so it is in the store when the menu comes up: 2
// for upgrade, 1 for buy_weapon, 0 for a plain exit.
void AlertLose::LeaveFor(int loadFromGame) {
  Store& store = engine().store();
  store.SetInt(SavedState::kLoadFromGame, loadFromGame);
  store.Save();
  Close();
  Invoke(&AlertLose::LoadMainMenu, 1);
}

void AlertLose::OnTap(const GestureEvent& e) {
  if (Is(e, restart)) {
    Close();
    // The one second wait lets the 0.35 second slide finish before the fight restarts.
    Invoke(&AlertLose::Restart, 1);
  }
  if (Is(e, upgrade)) LeaveFor(2);
  if (Is(e, buy_weapon)) LeaveFor(1);
  if (Is(e, exit)) LeaveFor(0);
}

void AlertLose::Describe(TypeBuilder<AlertLose>& t) {
  t.Field("restart", &AlertLose::restart)
      .Field("upgrade", &AlertLose::upgrade)
      .Field("buy_weapon", &AlertLose::buy_weapon)
      .Field("exit", &AlertLose::exit)
      .Field("show_AD_btn", &AlertLose::show_AD_btn)
      .Field("show_AD_btn_GRAY", &AlertLose::show_AD_btn_GRAY)
      .Field("moneyManager", &AlertLose::moneyManager);
}

}  // namespace zh
