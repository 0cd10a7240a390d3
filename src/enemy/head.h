// The enemy's face: bobs while shown, blinks every few seconds and moves its mouth while he talks.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class Head : public Component {
 public:
  static void Describe(TypeBuilder<Head>& t);

  static constexpr double kBobStep = 0.05;
  // Distance to either side of initY; at 0.05 a tick a full swing takes eight ticks, about 0.32 s.
  static constexpr double kBobRange = 0.1;
  static constexpr double kBobTick = 0.04;
  static constexpr double kEyeFrame = 0.15;
  static constexpr double kBlinkPause = 3;
  static constexpr double kMouthFrame = 0.12;

  std::vector<ObjectRef> eyes;
  // The first one must be the closed mouth, shown whenever he is silent.
  std::vector<ObjectRef> mouths;
  float initY = 0;
  // The frame to show next, not the one showing; it equals the list's size when a blink has ended.
  int currentEye = 0;
  int currentMouth = 0;
  bool talk = false;
  bool dir = true;

  void OnEnable() override;
  void OnDisable() override;

  void SetIndexes(int index);
  void PlayMouthAnim(float time);
  void StopMouthAnim();

  Routine MoveHead();
  Routine EyesAnim();
  Routine MouthAnim();

 private:
  static void SetFrame(const ObjectRef& frame, bool on);
  void ShowClosedMouth();
};

}  // namespace zh
