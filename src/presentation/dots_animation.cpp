/*
 * Writes a growing row of dots into the object's own label from a looping routine. OnEnable finds
 * the label, resets the count and starts the routine; OnDisable stops it, so enabling again does
 * not add a second loop.
 */
#include "presentation/dots_animation.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

void DotsAnimation::OnEnable() {
  TextLabel* label = object().GetComponent<TextLabel>();
  mesh = label ? Ref<TextLabel>(object().Ref(), label) : Ref<TextLabel>();
  if (!label)
    Log::Once("dots:" + object().Path(), "*** DotsAnimation on \"" + object().Path() + "\" has no label");
  num = 1;
  StartRoutine(&DotsAnimation::DotsAnim);
}

void DotsAnimation::OnDisable() { StopRoutine(&DotsAnimation::DotsAnim); }

Routine DotsAnimation::DotsAnim() {
  for (;;) {
    // The clamp guards the cast: num is a registered field, and a negative value would become a
    // huge length.
    if (mesh) mesh->text = std::string(static_cast<size_t>(std::clamp(num, 0, kMaxDots)), '.');
    if (++num > kMaxDots) num = 0;
    // Half a second of real time, also while a pause holds the game almost still.
    co_await Wait(kStep * engine().timeScale());
  }
}

void DotsAnimation::Describe(TypeBuilder<DotsAnimation>& t) {
  t.Field("mesh", &DotsAnimation::mesh)
      .Field("num", &DotsAnimation::num)
      .RoutineMethod("DotsAnim", &DotsAnimation::DotsAnim);
}

}  // namespace zh
