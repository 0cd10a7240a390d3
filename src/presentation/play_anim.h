// Slow breathing of an object: it grows to 1.1 and swings between 0.9 and 1.1, three seconds a cycle.
#pragma once

#include "platform/component.h"

namespace zh {

class PlayAnim : public Component {
 public:
  static void Describe(TypeBuilder<PlayAnim>& t);

  static constexpr double kHalf = 1.5;

  void OnEnable() override;
  void OnDisable() override;

  void Animation();
};

}  // namespace zh
