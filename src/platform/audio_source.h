// Plays a sound clip loaded by resource path through the back end's audio.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"

namespace zh {

struct SoundClip {
  std::string path;   // resource path as written in scene data
  std::string file;   // file found for it
  double length = 0;  // seconds
};

class AudioSource : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);

  AudioSource() = default;
  // A copy plays nothing yet.
  AudioSource(const AudioSource& o)
      : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnEnable(o.playOnEnable) {}

  std::string clip;  // resource path under assets/sounds
  bool loop = false;
  double volume = 1;
  bool playOnEnable = false;

  // Loads a clip by path; false (and logged once) when nothing is found.
  bool SetClip(const std::string& path);
  void ClearClip();
  bool HasClip() const;
  double ClipLength() const;
  void Play();
  void Stop();
  void Pause();
  bool IsPlaying() const;
  int Voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const SoundClip> loaded_;
  std::string loadedPath_;
  int voice_ = 0;
  void EnsureLoaded();
};

}  // namespace zh
