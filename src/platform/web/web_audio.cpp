/*
 * Forwards sound calls to functions of the page and keeps no state, so a voice is just the number
 * zh_web_audio_play returned.
 */
#include "platform/web/web_audio.h"

#include <filesystem>

#include "platform/audio_source.h"

extern "C" {
int zh_web_audio_play(const char* path, int loop, double volume);
void zh_web_audio_stop(int voice);
int zh_web_audio_playing(int voice);
void zh_web_audio_volume(int voice, double volume);
void zh_web_audio_pause(int paused);
void zh_web_audio_preload(const char* path);
}

namespace zh {

int WebAudio::Play(const SoundClip& clip, bool loop, double volume) {
  // 0 means no voice: Playing answers false for it without asking the page.
  if (clip.file.empty()) return 0;
  return zh_web_audio_play(clip.file.c_str(), loop ? 1 : 0, volume);
}

void WebAudio::Stop(int voice) { zh_web_audio_stop(voice); }

bool WebAudio::Playing(int voice) const { return voice > 0 && zh_web_audio_playing(voice) != 0; }

void WebAudio::SetVolume(int voice, double volume) { zh_web_audio_volume(voice, volume); }

void WebAudio::PauseAll(bool paused) { zh_web_audio_pause(paused ? 1 : 0); }

void WebAudio::PreloadFolder(const std::string& dir) {
  std::error_code ec;
  // Opening and stepping report to ec instead of throwing, so a missing folder preloads nothing
  // and a failed step ends the walk.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) zh_web_audio_preload(it->path().string().c_str());
}

}  // namespace zh
