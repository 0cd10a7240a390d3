// A label of loading dots: ".", "..", "...", "" and over again, every half second of real time.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class TextLabel;

class DotsAnimation : public Component {
 public:
  static void Describe(TypeBuilder<DotsAnimation>& t);

  static constexpr double kStep = 0.5;  // real seconds
  static constexpr int kMaxDots = 3;

  Ref<TextLabel> mesh;  // its own label, found when it becomes active
  int num = 1;          // dots to show next

  void OnEnable() override;
  void OnDisable() override;

  Routine DotsAnim();
};

}  // namespace zh
