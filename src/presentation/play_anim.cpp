/*
 * Keeps an object breathing by queuing two scale tweens and then invoking itself again, until
 * disabling cancels the pending call.
 */
#include "presentation/play_anim.h"

#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

// Starts once its window has slid in.
void PlayAnim::OnEnable() { Invoke(&PlayAnim::Animation, MainMenu::timeForWindows); }

void PlayAnim::OnDisable() { CancelInvoke(); }

void PlayAnim::Animation() {
  Tweens& tw = scene().tweens();
  tw.ScaleTo(object(), {1.1, 1.1, 1}, AXIS_XY, {.time = kHalf, .ease = ease::Linear});
  // The delay starts this tween as the first one ends; both are over when the next cycle begins at
  // three seconds.
  tw.ScaleTo(object(), {0.9, 0.9, 1}, AXIS_XY, {.time = kHalf, .delay = kHalf, .ease = ease::Linear});
  Invoke(&PlayAnim::Animation, 2 * kHalf);
}

void PlayAnim::Describe(TypeBuilder<PlayAnim>& t) { t.Method("Animation", &PlayAnim::Animation); }

}  // namespace zh
