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
  // World x of the cap at 0 and 100, as the camera the gauge rides on sees them from its resting
  // place: a gauge on a panning camera keeps its cap on the bar. A gauge on no camera uses them as
  // they are.
  float startX = 0;
  float finishX = 1;

  void OnEnable() override;
  void SetLife(float count);
  // Shows the gauge full at once.
  void SnapFull();

 private:
  // The cap's x in its parent for a world x as the camera sees it.
  double CapLocalX(double worldX) const;
};

}  // namespace zh
