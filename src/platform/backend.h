// What a back end (the screen or headless) gives the engine: frame time,
// input, drawing, sound output, screenshots and the system browser.
#pragma once

#include <cstdint>
#include <string>

namespace zh {

class Engine;
class Scene;
struct SoundClip;

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Returns a voice id (> 0), or 0 when nothing plays.
  virtual int Play(const SoundClip& clip, bool loop, double volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool Playing(int voice) const = 0;
  virtual void SetVolume(int voice, double volume) = 0;
  virtual void PauseAll(bool paused) = 0;
  // Real time now, in seconds, for back ends that count voices by the clock.
  virtual void Tick(double realNow) { (void)realNow; }
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Headless() const = 0;
  // Feeds pending window and input events into the engine's input queue.
  virtual void PumpEvents(Engine& engine) = 0;
  // Real seconds since the previous frame.
  virtual double FrameSeconds() = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Pixels per density-independent point (phones: 2 to 4).
  virtual double PixelsPerDp() const { return 1.0; }
  virtual void Draw(const Scene& scene) = 0;
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual AudioOut& Audio() = 0;
  // A message the player must read before the game stops (a window's dialog box).
  virtual void ShowMessage(const std::string& title, const std::string& text) {
    (void)title;
    (void)text;
  }
  virtual void StartTextInput() {}
  virtual void StopTextInput() {}
  // A short caption drawn small over a corner of the picture, outside the scene; "" for none.
  virtual void SetCaption(const std::string& text) { (void)text; }
  // Presses of keys, mouse buttons and fingers by the person at the screen so far.
  virtual uint64_t PersonInputs() const { return 0; }
};

}  // namespace zh
