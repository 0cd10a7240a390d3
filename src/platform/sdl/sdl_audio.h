// Sound through SDL2_mixer: one-shot sounds and voice lines on channels, one
// looping source as the music stream; silent but timed without a device.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/backend.h"

namespace zh {

class SdlAudio : public AudioOut {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  // False (and silent from then on) when no device can be opened.
  bool Open();
  bool open() const { return open_; }

  int Play(const SoundClip& clip, bool loop, double volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void SetVolume(int voice, double volume) override;
  void PauseAll(bool paused) override;
  void Tick(double realNow) override;

 private:
  struct Voice {
    int channel = -1;  // -1: none (silent or music)
    bool music = false;
    bool loop = false;
    double endsAt = 0;  // 0: unknown length, ask the mixer
  };
  Mix_Chunk* Chunk(const std::string& file);
  bool Sounding(int id, const Voice& v) const;

  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  Mix_Music* music_ = nullptr;
  std::string musicFile_;
  int musicVoice_ = 0;
  std::map<int, Voice> voices_;
  std::map<int, int> channelVoice_;
  int next_ = 1;
  double now_ = 0, pausedAt_ = 0;
  bool paused_ = false;
};

}  // namespace zh
