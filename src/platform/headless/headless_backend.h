// The back end without a screen: fixed 1/60 s frames, silent audio that
// still knows how long each sound lasts, links recorded instead of opened.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zh {

class HeadlessAudio : public AudioOut {
 public:
  int Play(const SoundClip& clip, bool loop, double volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void SetVolume(int, double) override {}
  void PauseAll(bool paused) override { paused_ = paused; }
  void Tick(double realNow) override;
  // Every clip started, in order (resource paths), for tests.
  const std::vector<std::string>& played() const { return played_; }

 private:
  struct Voice {
    double endsAt;
    bool loop;
  };
  std::map<int, Voice> voices_;
  std::vector<std::string> played_;
  double now_ = 0;
  int next_ = 1;
  bool paused_ = false;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int width, int height) : width_(width), height_(height) {}
  bool Headless() const override { return true; }
  void PumpEvents(Engine&) override {}
  double FrameSeconds() override { return 1.0 / 60.0; }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void Draw(const Scene&) override {}
  bool Screenshot(const std::string& path, std::string& error) override;
  bool OpenUrl(const std::string&) override { return true; }
  AudioOut& Audio() override { return audio_; }
  HeadlessAudio& audio() { return audio_; }

 private:
  int width_, height_;
  HeadlessAudio audio_;
};

}  // namespace zh
