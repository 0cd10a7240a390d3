// A speech balloon beside the enemy: pops up when shown and hides itself half a second later.
#pragma once

#include "platform/component.h"

namespace zh {

class Ballon : public Component {
 public:
  static void Describe(TypeBuilder<Ballon>& t);

  static constexpr double kPopTime = 0.25;
  static constexpr double kLifeTime = 0.5;
  static constexpr double kBigScale = 1.3;
  static constexpr double kSmallScale = 0.7;

  void OnEnable() override;
  void TurnOff();
};

}  // namespace zh
