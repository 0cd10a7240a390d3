/*
 * Plays no sound but keeps each voice's end time on a clock that Tick moves forward, and answers
 * screenshot requests with an error.
 */
#include "platform/headless/headless_backend.h"

#include "platform/audio_source.h"

namespace zh {

int HeadlessAudio::Play(const SoundClip& clip, bool loop, double) {
  int id = next_++;
  voices_[id] = {now_ + clip.length, loop};
  played_.push_back(clip.path);
  // Past 10000 paths the oldest 5000 are dropped, which bounds memory in long runs.
  if (played_.size() > 10000) played_.erase(played_.begin(), played_.begin() + 5000);
  return id;
}

void HeadlessAudio::Stop(int voice) { voices_.erase(voice); }

bool HeadlessAudio::Playing(int voice) const {
  auto it = voices_.find(voice);
  // A looping voice lasts until Stop, whatever its end time.
  return it != voices_.end() && (it->second.loop || it->second.endsAt > now_);
}

void HeadlessAudio::Tick(double realNow) {
  if (!paused_) now_ = realNow;
  std::erase_if(voices_, [&](const auto& kv) { return !kv.second.loop && kv.second.endsAt <= now_; });
}

bool HeadlessBackend::Screenshot(const std::string&, std::string& error) {
  error = "shot needs the screen back end: run with --render (or without --headless)";
  return false;
}

}  // namespace zh
