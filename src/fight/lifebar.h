// A horizontal life gauge (0..100): a stretched middle piece and an end cap that follows it.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class Lifebar : public Component {
 public:
  static void Describe(TypeBuilder<Lifebar>& t);

  static constexpr float kMax = 100;
  static constexpr double kAnimTime = 0.3;

  ObjectRef middle;
  ObjectRef finish;
  float startScale = 0;
  float finishScale = 1;
  float startX = 0;
  float finishX = 1;

  void OnEnable() override;
  void SetLife(float count);
  // Shows the gauge full at once.
  void SnapFull();
};

}  // namespace zh
