// The pause dialog: freezes the fight and offers resume, restart, help, music and sound switches and the
// menu.
#pragma once

#include "dialogs/alert_base.h"

namespace zh {

class AlertPause : public AlertBase {
 public:
  static void Describe(TypeBuilder<AlertPause>& t);

  // Not 0: tweens and timed calls scaled by it must still run.
  static constexpr double kPausedScale = 1e-9;

  ObjectRef play;
  ObjectRef restart;
  ObjectRef music_on;
  ObjectRef music_off;
  ObjectRef sounds_on;
  ObjectRef sounds_off;
  ObjectRef help;
  ObjectRef upgrade;
  ObjectRef buy_weapon;
  ObjectRef show_AD_btn;
  ObjectRef show_AD_btn_GRAY;

  void OnEnable() override;
  void Update() override;
  void OnTap(const GestureEvent& e) override;

  void OpenHelp();
  // What the play button does: slide away, and the fight goes on a real second later.
  void Play();
  void Resume();
  void RestartGame();

 private:
  void SetMusic(bool on);
};

}  // namespace zh
