// Zhovrak's boxing double in the final duel: sways, punches the heroine every 1.5 s, and wins when her life
// is gone.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"
#include "platform/routine.h"

namespace zh {

class MainGame;
class SpriteAnimator;

class BlueZhovrak : public Component {
 public:
  static void Describe(TypeBuilder<BlueZhovrak>& t);

  static inline float timeForPunch = 1.5f;
  static inline float damageFromZhov = 5;
  // Share of his damage that gets through the heroine's guard, from her guard level.
  static inline float guardFactor = 1;

  static constexpr float kFullLife = 100;
  static constexpr double kPunchLands = 0.2;  // after the swing starts
  static constexpr double kHideAfterLoss = 1;
  static constexpr double kSwayAngle = 7;
  static constexpr double kSwayTime = 1;
  static constexpr double kCameraShake = 4;
  static constexpr double kCameraShakeTime = 0.2;

  Ref<MainGame> main;
  std::vector<ObjectRef> hats;
  Ref<SpriteAnimator> leftHand;
  Ref<SpriteAnimator> rightHand;
  Ref<SpriteAnimator> rightDubHand;
  std::vector<std::string> punchSFX;
  float lifeTamsa = kFullLife;  // state

  void OnEnable() override;
  void OnDisable() override;

  Routine Fight();
  void Punch();
  void RotateSelf();
  void HideBlue();

 private:
  SpriteAnimator* RightHandForCostume() const;
};

}  // namespace zh
