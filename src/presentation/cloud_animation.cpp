#include "presentation/cloud_animation.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void CloudAnimation::OnEnable() { AnimateCloud(); }

// A window switched off and on again would otherwise keep the old chain of drifts beside the new
// one, and the cloud would turn back at random moments.
void CloudAnimation::OnDisable() { CancelInvoke(&CloudAnimation::AnimateCloud); }

void CloudAnimation::AnimateCloud() {
  Random& random = engine().random();
  const int seconds = random.Range(12, 20);
  // In its window's frame, so a cloud slides with the window that carries it.
  const Vec3 at = object().localPosition;
  const double x = at.x > 0 ? -maxX : maxX;
  const double y = random.Range(static_cast<double>(minY), static_cast<double>(maxY));
  scene().tweens().MoveTo(object(), {x, y, at.z}, AXIS_XY,
                          {.time = static_cast<double>(seconds), .ease = ease::Linear});
  Invoke(&CloudAnimation::AnimateCloud, seconds);
}

void CloudAnimation::Describe(TypeBuilder<CloudAnimation>& t) {
  t.Field("maxX", &CloudAnimation::maxX)
      .Field("maxY", &CloudAnimation::maxY)
      .Field("minY", &CloudAnimation::minY)
      .Method("AnimateCloud", &CloudAnimation::AnimateCloud);
}

}  // namespace zh
