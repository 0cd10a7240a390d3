/*
 * Runs an endless pulse out of two tweens that start each other: StartAnim grows the object to 1.1
 * and on completion calls Shrink, which returns it to 1 and calls StartAnim. Enabling starts the
 * loop and disabling breaks it.
 */
#include "presentation/button_animation.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void ButtonAnimation::OnEnable() { StartAnim(); }

void ButtonAnimation::OnDisable() {
  // Tweens stop first, so none can overwrite the restored scale.
  scene().tweens().StopAll(object());
  object().localScale = {1, 1, 1};
}

void ButtonAnimation::StartAnim() {
  // Times the time scale: the pulse keeps its real pace in slow motion and in the pause.
  scene().tweens().ScaleTo(object(), {kLargest, kLargest, 1}, AXIS_XYZ,
                           {.time = kHalf * engine().timeScale(),
                            .ease = ease::Linear,
                            .onComplete = [this] { Shrink(); },
                            .owner = Handle()});
}

void ButtonAnimation::Shrink() {
  scene().tweens().ScaleTo(object(), {1, 1, 1}, AXIS_XYZ,
                           {.time = kHalf * engine().timeScale(),
                            .ease = ease::Linear,
                            .onComplete = [this] { StartAnim(); },
                            .owner = Handle()});
}

void ButtonAnimation::Describe(TypeBuilder<ButtonAnimation>& t) {
  t.Method("StartAnim", &ButtonAnimation::StartAnim);
}

}  // namespace zh
