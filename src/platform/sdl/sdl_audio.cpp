/*
 * Plays sounds through SDL_mixer and keeps a record of each voice under its id, so that sounds of
 * known length take their time even without a device. A looping clip gets the streamed music if
 * that is free; other clips get a mixer channel. Channels are reused, so musicVoice_ and
 * channelVoice_ hold the id of the present owner (0 for none), and Stop and SetVolume check it
 * before they touch the mixer. Tick moves the clock that the end times are measured on and drops
 * voices that are over.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_source.h"
#include "platform/log.h"

namespace zh {

namespace {

// Volumes outside 0 to 1 are clamped; with the mixer's maximum of 128, 0.3 becomes 38.
int MixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // Playback halts first so that nothing still reads the music or chunks when they are freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [f, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("sound: no audio (") + SDL_GetError() + "); sounds are silent");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Write(std::string("sound: no audio device (") + Mix_GetError() + "); sounds are silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(32);
  open_ = true;
  return true;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) Log::Once("sound-load:" + file, "sound: cannot load " + file + ": " + Mix_GetError());
  // A failed load is kept as null too, so the file is not tried again on each Play.
  chunks_[file] = c;
  return c;
}

int SdlAudio::Play(const SoundClip& clip, bool loop, double volume) {
  int id = next_++;
  Voice v;
  v.loop = loop;
  // 0 stands for an unknown length; otherwise a 2.5 second clip started at 10 ends at 12.5.
  v.endsAt = clip.length > 0 ? now_ + clip.length : 0;
  if (!open_ && v.endsAt == 0 && !loop) return 0;
  if (open_) {
    bool musicFree = !musicVoice_ || !Mix_PlayingMusic();
    if (loop && musicFree) {
      // The one looping stream is the music: streamed, not held in memory.
      if (musicFile_ != clip.file) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(clip.file.c_str());
        musicFile_ = music_ ? clip.file : std::string();
        if (!music_)
          Log::Once("music-load:" + clip.file, "sound: cannot stream " + clip.file + ": " + Mix_GetError());
      }
      if (music_ && Mix_PlayMusic(music_, -1) == 0) {
        Mix_VolumeMusic(MixVolume(volume));
        if (paused_) Mix_PauseMusic();
        v.music = true;
        musicVoice_ = id;
      }
    } else if (Mix_Chunk* c = Chunk(clip.file)) {
      int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
      if (ch >= 0) {
        Mix_Volume(ch, MixVolume(volume));
        if (paused_) Mix_Pause(ch);
        v.channel = ch;
        // The mixer picked a free channel, so a voice still listed as its owner has been cut off
        // or has run out, and its record goes. A channel used for the first time starts with owner
        // 0.
        int& owner = channelVoice_[ch];
        if (owner) voices_.erase(owner);
        owner = id;
      }
    }
    // Even when nothing could be started, a loop or a clip of known length still gets an id and
    // runs as a silent voice.
    if (!v.music && v.channel < 0 && v.endsAt == 0 && !loop) return 0;
  }
  voices_[id] = v;
  return id;
}

void SdlAudio::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const Voice& v = it->second;
  if (open_ && v.music && musicVoice_ == voice) {
    Mix_HaltMusic();
    musicVoice_ = 0;
  }
  if (open_ && v.channel >= 0 && channelVoice_[v.channel] == voice) {
    Mix_HaltChannel(v.channel);
    channelVoice_[v.channel] = 0;
  }
  voices_.erase(it);
}

// The order of the tests matters: a loop lasts until it is stopped, a known length goes by the
// clock, and only the rest ask the mixer, provided the voice still owns its stream or channel.
bool SdlAudio::Sounding(int id, const Voice& v) const {
  if (v.loop) return true;
  // Known lengths follow the engine's clock, so a sound lasts as long with or without a device.
  if (v.endsAt > 0) return v.endsAt > now_;
  if (!open_) return false;
  if (v.music) return musicVoice_ == id && Mix_PlayingMusic();
  auto it = channelVoice_.find(v.channel);
  return v.channel >= 0 && it != channelVoice_.end() && it->second == id && Mix_Playing(v.channel);
}

bool SdlAudio::Playing(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Sounding(voice, it->second);
}

void SdlAudio::SetVolume(int voice, double volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !open_) return;
  if (it->second.music && musicVoice_ == voice) Mix_VolumeMusic(MixVolume(volume));
  if (it->second.channel >= 0 && channelVoice_[it->second.channel] == voice)
    Mix_Volume(it->second.channel, MixVolume(volume));
}

void SdlAudio::PauseAll(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // Tick keeps moving now_ during a pause, so the difference on resuming is the time away: a
    // sound due to end at 12, paused at 10 and resumed at 15, ends at 17.
    pausedAt_ = now_;
  } else {
    // Time away does not use up the sounds that were cut short.
    double away = now_ - pausedAt_;
    for (auto& [id, v] : voices_)
      if (v.endsAt > 0) v.endsAt += away;
  }
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void SdlAudio::Tick(double realNow) {
  now_ = realNow;
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!Sounding(it->first, it->second)) {
      // Ownership is given up before the record goes, so no channel is left pointing at an erased
      // voice.
      if (it->second.channel >= 0 && channelVoice_[it->second.channel] == it->first)
        channelVoice_[it->second.channel] = 0;
      if (it->second.music && musicVoice_ == it->first) musicVoice_ = 0;
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zh
