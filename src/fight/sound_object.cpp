#include "fight/sound_object.h"

#include "fight/saved_state.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/type_registry.h"

namespace zh {

void SoundObject::Play(const std::string& path) {
  // Every way out that plays nothing still removes the clone, or silent clones would pile up.
  if (!SavedState::SoundsOn(engine().store())) return DestroySelf();
  object().SetActive(true);
  auto* source = object().GetComponent<AudioSource>();
  if (!source || !source->SetClip(path)) {
    Log::Once("sfx-missing:" + path, "*** no sound at \"" + path + "\"");
    return DestroySelf();
  }
  source->Play();
  Invoke(&SoundObject::DestroySelf, source->ClipLength());
}

void SoundObject::DestroySelf() { scene().Destroy(&object()); }

void SoundObject::Describe(TypeBuilder<SoundObject>& t) {
  t.Method("DestroySelf", &SoundObject::DestroySelf);
}

}  // namespace zh
