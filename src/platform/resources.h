// Finds the game's data files (scenes, art, sounds, settings) and keeps
// loaded sound clips; a missing resource is logged once and yields nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/math.h"

namespace zh {

class Resources {
 public:
  // Searched in order; generated files (sounds) live in a second root.
  explicit Resources(std::vector<std::string> roots);
  const std::vector<std::string>& roots() const { return roots_; }

  // The first existing file under a root, or "".
  std::string Find(const std::string& relative) const;
  std::string SceneFile(const std::string& sceneName) const;
  // A sound by resource path (with or without extension): sounds/<path>.wav|.ogg.
  std::shared_ptr<const SoundClip> Sound(const std::string& path);
  // The art file for a sprite name: art/<name>.svg or .png, or "".
  std::string ArtFile(const std::string& spriteName);
  // The picture's own size in world units (100 px a unit), from the file.
  Vec2 ArtSize(const std::string& spriteName);

 private:
  std::vector<std::string> roots_;
  std::map<std::string, std::shared_ptr<const SoundClip>> sounds_;
  std::map<std::string, std::string> artFiles_;
  std::map<std::string, Vec2> artSizes_;
  std::map<std::string, std::string> artByStem_;  // bare name -> file anywhere under art/
  bool artIndexed_ = false;
  void IndexArt();
};

// Seconds of sound in a RIFF WAVE file; nullopt when it is not one.
std::optional<double> WavLength(const std::string& file);
// Seconds of sound in an MPEG layer III file (frames counted); nullopt when it is not one.
std::optional<double> Mp3Length(const std::string& file);

}  // namespace zh
