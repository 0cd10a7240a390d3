// A simple emitter of small pictures (dust, sparks, snow).
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace zh {

class ParticleSystem : public Component {
 public:
  static void Describe(TypeBuilder<ParticleSystem>& t);

  std::string sprite;  // art name; a plain soft dot when empty
  double startSize = 0.2;
  Color startColor;
  double startSpeed = 1;
  double lifetime = 1;
  double rate = 20;     // particles a second while playing
  double duration = 1;  // seconds of emission per Play
  bool loop = false;
  bool playOnEnable = false;
  double spread = 180;  // degrees around up
  double gravity = 0;
  int sortingOrder = 0;  // the renderer's order

  struct Particle {
    Vec3 pos, vel;
    double age, life, size;
  };

  void Play();
  void Stop();
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  double emitClock_ = 0, emitted_ = 0;
};

}  // namespace zh
