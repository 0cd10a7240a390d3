/*
 * Registers the engine's own component types under the names scene files use, so a new built-in
 * part needs a line here and a changed name breaks the scenes that use it.
 */
#include "platform/builtin_types.h"

#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/particle_system.h"
#include "platform/path.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/text_field.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

// Each part describes itself beside its code; this is only the list, bases first.
void RegisterBuiltinTypes(TypeRegistry& reg) {
  reg.Register<Sprite>("Sprite");
  reg.Register<TextLabel>("TextLabel");
  reg.Register<TextField>("TextField");
  reg.Register<SpriteAnimator>("SpriteAnimator");
  reg.Register<Collider>("Collider");
  // The second type argument names the base. The Describe of both derived colliders is empty, as
  // their fields are Collider's.
  reg.Register<BoxCollider, Collider>("BoxCollider");
  reg.Register<MeshCollider, Collider>("MeshCollider");
  reg.Register<AudioSource>("AudioSource");
  reg.Register<ParticleSystem>("ParticleSystem");
  reg.Register<Camera>("Camera");
  reg.Register<Path>("Path");
}

}  // namespace zh
