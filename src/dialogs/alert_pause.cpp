/*
 * Freezes the fight while the dialog is up and carries out the player's choice once it has slid
 * away. OnEnable lowers the time scale and sets the switches from the store; OnTap handles the
 * buttons. The choices that leave the dialog call Close and then queue a second step, with the
 * delay multiplied by the frozen scale so that it passes in real time. Resume, RestartGame and the
 * inherited LoadMainMenu each set the scale back to 1; opening the help does not, so the fight
 * stays frozen behind it.
 */
#include "dialogs/alert_pause.h"

#include "dialogs/alert_help.h"
#include "enemy/zhovrak.h"
#include "fight/main_game.h"
#include "fight/saved_state.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/type_registry.h"

namespace zh {

void AlertPause::OnEnable() {
  engine().SetTimeScale(kPausedScale);
  Show(show_AD_btn_GRAY, true);
  const Store& store = engine().store();
  // Only a stored 1 counts as on; any other value shows the off button.
  const bool music = store.GetInt(SavedState::kGameMusic) == 1;
  Show(music_on, music);
  Show(music_off, !music);
  const bool sounds = store.GetInt(SavedState::kGameSounds) == 1;
  Show(sounds_on, sounds);
  Show(sounds_off, !sounds);
  AlertBase::OnEnable();
}

void AlertPause::Update() {
  Show(show_AD_btn_GRAY, true);
  Show(show_AD_btn, false);
}

// Applies the switch at once to the sources on the game object, the walking sound of zhovrak and
// the camera, skipping those not set. The choice is stored even when there is no fight controller.
void AlertPause::SetMusic(bool on) {
  MainGame* game = main.get();
  if (game) {
    if (auto* music = game->object().GetComponent<AudioSource>()) music->SetEnabled(on);
    if (Zhovrak* zhov = game->zhovrak.get())
      if (AudioSource* steps = zhov->walkSFX.get()) steps->SetEnabled(on);
    if (Camera* cam = game->mainCamera.get())
      if (auto* camSource = cam->object().GetComponent<AudioSource>()) camSource->SetEnabled(on);
  }
  Store& store = engine().store();
  store.SetInt(SavedState::kGameMusic, on ? 1 : 0);
  store.Save();
}

void AlertPause::OnTap(const GestureEvent& e) {
  // Multiplying a delay by this turns it into real seconds: at 1e-9 a delay of 1e-9 scaled seconds
  // is one real second. An unscaled delay of 1 would take a thousand million seconds.
  const double scale = engine().timeScale();
  Store& store = engine().store();
  if (Is(e, help)) {
    Close();
    // Tells the help dialog to let the fight go on after its last page instead of calling
    // StartGame.
    fromPause = true;
    // Opens after 0.75 real seconds: the 0.35 second slide out is over by then, but OffAll is due
    // only at one second.
    Invoke(&AlertPause::OpenHelp, 0.75 * scale);
  }
  if (Is(e, music_on)) {
    Show(music_on, false);
    Show(music_off, true);
    SetMusic(false);
  }
  if (Is(e, music_off)) {
    Show(music_on, true);
    Show(music_off, false);
    SetMusic(true);
  }
  // Unlike the music, this changes only the stored setting; no audio source is touched here.
  if (Is(e, sounds_on)) {
    Show(sounds_on, false);
    Show(sounds_off, true);
    store.SetInt(SavedState::kGameSounds, 0);
    store.Save();
  }
  if (Is(e, sounds_off)) {
    Show(sounds_on, true);
    Show(sounds_off, false);
    store.SetInt(SavedState::kGameSounds, 1);
    store.Save();
  }
  if (Is(e, restart)) {
    Close();
    MainGame* game = main.get();
    Zhovrak* zhov = game ? game->zhovrak.get() : nullptr;
    // Clears the flash sprite first, so it does not stay over the screen during the second before
    // the restart.
    if (Sprite* flash = zhov ? zhov->pixelForFight.get() : nullptr) {
      flash->color = flash->color.WithAlpha(0);
      flash->object().SetActive(false);
    }
    Invoke(&AlertPause::RestartGame, scale);
  }
  if (Is(e, play)) Play();
  if (Is(e, upgrade)) {
    store.SetInt(SavedState::kLoadFromGame, 2);
    store.Save();
    Close();
    Invoke(&AlertPause::LoadMainMenu, scale);
  }
  if (Is(e, buy_weapon)) {
    store.SetInt(SavedState::kLoadFromGame, 1);
    store.Save();
    Close();
    Invoke(&AlertPause::LoadMainMenu, scale);
  }
}

void AlertPause::OpenHelp() {
  MainGame* game = main.get();
  if (AlertHelp* h = game ? game->alertHelp.get() : nullptr) h->Open();
}

void AlertPause::Play() {
  Close();
  Invoke(&AlertPause::Resume, engine().timeScale());
}

// Kept apart from Play so that the fight stays frozen while the dialog slides out.
void AlertPause::Resume() { engine().SetTimeScale(1); }

// Restores the scale before restarting, which the base Restart does not do; without it the new
// fight would begin frozen.
void AlertPause::RestartGame() {
  engine().SetTimeScale(1);
  if (MainGame* game = main.get()) game->RestartGame();
}

void AlertPause::Describe(TypeBuilder<AlertPause>& t) {
  t.Field("play", &AlertPause::play)
      .Field("restart", &AlertPause::restart)
      .Field("music_on", &AlertPause::music_on)
      .Field("music_off", &AlertPause::music_off)
      .Field("sounds_on", &AlertPause::sounds_on)
      .Field("sounds_off", &AlertPause::sounds_off)
      .Field("help", &AlertPause::help)
      .Field("upgrade", &AlertPause::upgrade)
      .Field("buy_weapon", &AlertPause::buy_weapon)
      .Field("show_AD_btn", &AlertPause::show_AD_btn)
      .Field("show_AD_btn_GRAY", &AlertPause::show_AD_btn_GRAY)
      .Method("OpenHelp", &AlertPause::OpenHelp)
      .Method("Resume", &AlertPause::Resume)
      .Method("RestartGame", &AlertPause::RestartGame);
}

}  // namespace zh
