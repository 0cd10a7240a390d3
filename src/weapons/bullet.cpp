#include "weapons/bullet.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

void Bullet::OnEnable() {
  // Its start, once: switching the object off and on does not give it a new life.
  if (started_) return;
  started_ = true;
  startedAt_ = engine().clock().realTime;
}

void Bullet::Update() {
  object().localPosition.z += kSpeed * engine().deltaTime();
  if (engine().clock().realTime - startedAt_ >= kLifetime) scene().Destroy(&object());
}

void Bullet::Describe(TypeBuilder<Bullet>&) {}

}  // namespace zh
