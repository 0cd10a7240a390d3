// A pulse that draws the eye to a button while it is shown.
#pragma once

#include "platform/component.h"

namespace zh {

class ButtonAnimation : public Component {
 public:
  static void Describe(TypeBuilder<ButtonAnimation>& t);

  static constexpr double kLargest = 1.1;
  static constexpr double kHalf = 0.2;  // real seconds of each half of the pulse

  void OnEnable() override;
  void OnDisable() override;

  void StartAnim();

 private:
  void Shrink();
};

}  // namespace zh
