// A small mover: carries its object away along its own z for two seconds of real time, then removes
// it. No shipped scene uses it; an effect that should fly off into the depth can.
#pragma once

#include "platform/component.h"

namespace zh {

class Bullet : public Component {
 public:
  static void Describe(TypeBuilder<Bullet>& t);

  static constexpr double kSpeed = 0.8;     // units per second of game time
  static constexpr double kLifetime = 2.0;  // seconds of real time

  void OnEnable() override;
  void Update() override;

 private:
  double startedAt_ = 0;
  bool started_ = false;
};

}  // namespace zh
