// Plays animation clips (frame lists from scene data) on the object's sprite.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"

namespace zh {

struct AnimationClip;

class SpriteAnimator : public Component {
 public:
  static void Describe(TypeBuilder<SpriteAnimator>& t);

  std::string clip;  // played when the object becomes active, if set
  bool playOnEnable = true;

  // Starts the clip from its first frame; an unknown name is logged and stops.
  void Play(const std::string& clipName);
  void Stop();
  void Resume();
  bool IsPlaying() const { return playing_; }
  const std::string& CurrentClip() const { return current_; }
  int Frame() const { return frame_; }
  // Runs when a clip that does not loop reaches its last frame.
  std::function<void(const std::string&)> onComplete;

  void OnEnable() override;
  void Update() override;

 private:
  void ShowFrame();
  std::string current_;
  const AnimationClip* clipData_ = nullptr;
  bool playing_ = false;
  int frame_ = 0;
  double clock_ = 0;
};

}  // namespace zh
