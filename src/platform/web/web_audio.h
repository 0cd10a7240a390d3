// Sound for the web back end: WebAudio voices of clips decoded by the browser,
// started by the first touch and suspended while the page is hidden.
#pragma once

#include <string>

#include "platform/backend.h"

namespace zh {

class WebAudio : public AudioOut {
 public:
  int Play(const SoundClip& clip, bool loop, double volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void SetVolume(int voice, double volume) override;
  void PauseAll(bool paused) override;
  // Decodes every sound file under a folder ahead of its first use.
  void PreloadFolder(const std::string& dir);
};

}  // namespace zh
