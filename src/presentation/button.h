// Press feedback of a touch button: it grows a little, or a highlight fades in over it, while a
// finger holds it. What the button does is its window's or dialog's business.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class Button : public Component {
 public:
  static void Describe(TypeBuilder<Button>& t);

  static constexpr double kPressedScale = 1.05;
  static constexpr double kScaleTime = 0.1;
  static constexpr double kFadeTime = 0.2;

  bool scale = true;  // false: the pressed image fades in instead
  ObjectRef pressed;
  bool press = false;  // state: from the accepted touch-down to the next touch-up

  void OnEnable() override;
  void OnDisable() override;

  void TouchDown(const GestureEvent& e);
  void TouchUp(const GestureEvent& e);

 private:
  void Fade(double from, double to);

  uint64_t downId_ = 0;
  uint64_t upId_ = 0;
};

}  // namespace zh
