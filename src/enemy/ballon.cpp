#include "enemy/ballon.h"

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace zh {

void Ballon::OnEnable() {
  // The sign of the parent's facing keeps the picture unmirrored when he looks left.
  SceneObject* parent = object().parent();
  const double s = (parent && parent->localScale.x > 0) ? 1.0 : -1.0;
  auto& tw = scene().tweens();
  tw.ScaleTo(object(), {kBigScale * s, kBigScale, 1}, AXIS_XY, {.time = kPopTime, .ease = ease::OutExpo});
  tw.ScaleTo(object(), {kSmallScale * s, kSmallScale, 1}, AXIS_XY,
             {.time = kPopTime, .delay = kPopTime, .ease = ease::OutExpo});
  Invoke(&Ballon::TurnOff, kLifeTime);
}

void Ballon::TurnOff() { object().SetActive(false); }

void Ballon::Describe(TypeBuilder<Ballon>& t) { t.Method("TurnOff", &Ballon::TurnOff); }

}  // namespace zh
