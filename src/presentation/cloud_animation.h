// A cloud drifting slowly from one side of the sky to the other and back, at a new height each way.
#pragma once

#include "platform/component.h"

namespace zh {

class CloudAnimation : public Component {
 public:
  static void Describe(TypeBuilder<CloudAnimation>& t);

  float maxX = 11;
  float maxY = 5;
  float minY = 0;

  void OnEnable() override;
  void OnDisable() override;

  void AnimateCloud();
};

}  // namespace zh
