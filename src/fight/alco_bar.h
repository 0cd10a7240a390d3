// Zhovrak's vertical alcohol gauge (0..500) and the process-wide level that starts the duel when full.
#pragma once

#include "platform/component.h"
#include "platform/object_ref.h"

namespace zh {

class AlcoBar : public Component {
 public:
  static void Describe(TypeBuilder<AlcoBar>& t);

  static inline float alcoLevel = 0;
  static constexpr float kMax = 500;
  static constexpr double kAnimTime = 0.3;

  ObjectRef middle;
  ObjectRef finish;
  float startScale = 0;
  float finishScale = 1;
  float startY = 0;
  float finishY = 1;

  void OnEnable() override;
  void SetAlco(float count);
};

}  // namespace zh
