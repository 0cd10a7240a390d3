#include "platform/builtin_types.h"

#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/particle_system.h"
#include "platform/path.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

void RegisterBuiltinTypes(TypeRegistry& reg) {
  reg.Register<Sprite>("Sprite")
      .Field("sprite", &Sprite::sprite)
      .Names(NameKind::SPRITE)
      .Field("color", &Sprite::color)
      .Field("sortingOrder", &Sprite::sortingOrder)
      .Field("size", &Sprite::size)
      .Field("pivot", &Sprite::pivot);
  reg.Register<TextLabel>("TextLabel")
      .Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("size", &TextLabel::size)
      .Field("align", &TextLabel::align)
      .Field("sortingOrder", &TextLabel::sortingOrder)
      .Field("maxWidth", &TextLabel::maxWidth)
      .Field("bold", &TextLabel::bold);
  reg.Register<SpriteAnimator>("SpriteAnimator")
      .Field("clip", &SpriteAnimator::clip)
      .Names(NameKind::CLIP)
      .Field("playOnEnable", &SpriteAnimator::playOnEnable)
      .Method("Stop", &SpriteAnimator::Stop)
      .Method("Resume", &SpriteAnimator::Resume);
  reg.Register<Collider>("Collider").Field("center", &Collider::center).Field("size", &Collider::size);
  reg.Register<BoxCollider, Collider>("BoxCollider");
  reg.Register<MeshCollider, Collider>("MeshCollider");
  reg.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  reg.Register<ParticleSystem>("ParticleSystem")
      .Field("sprite", &ParticleSystem::sprite)
      .Names(NameKind::SPRITE)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("rate", &ParticleSystem::rate)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("spread", &ParticleSystem::spread)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);
  reg.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("background", &Camera::background)
      .Field("depth", &Camera::depth);
  reg.Register<Path>("Path").Field("pathName", &Path::pathName).Field("nodes", &Path::nodes);
}

}  // namespace zh
