// Base of every modal window: slides in over a dim overlay, slides out, and holds the fight's shared exits.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MainGame;

class AlertBase : public Component {
 public:
  static void Describe(TypeBuilder<AlertBase>& t);

  // True while the help was opened from the pause dialog.
  static inline bool fromPause = false;

  static constexpr double kOverlayAlpha = 0.8;
  // Real seconds; the tweens get this times the time scale.
  static constexpr double kSlideTime = 0.35;

  Ref<MainGame> main;
  ObjectRef pixel;
  float hideY = 10;
  float showY = 0;

  void OnEnable() override;
  void OnDisable() override;

  void Open();
  void Close();
  void OffAll();
  void LoadMainMenu();
  void Restart();

  // Up and not on its way out: what the phone's Back button may answer.
  bool IsShown() const;

  // Taps anywhere on the screen while the dialog is active; each dialog compares the picked object
  // with its buttons.
  virtual void OnTap(const GestureEvent& e) { (void)e; }

 protected:
  // Derived dialogs set up their view first, then call this to start listening.
  void RegisterTap();
  void RemoveTap();
  static bool Is(const GestureEvent& e, const ObjectRef& button);
  static void Show(const ObjectRef& obj, bool on);
  void FadeOverlay(double from, double to);

 private:
  uint64_t tapId_ = 0;
  bool closing_ = false;
};

}  // namespace zh
