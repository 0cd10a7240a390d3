// An item lying in the fight scene, waiting to be picked up: shown only when it is owned, and pulsing
// now and then to catch the eye.
#pragma once

#include <string>

#include "platform/component.h"

namespace zh {

class WeaponOnScene : public Component {
 public:
  static void Describe(TypeBuilder<WeaponOnScene>& t);

  static constexpr double kSwell = 0.1;
  static constexpr double kSettle = 1;
  static constexpr int kMinPause = 5;
  static constexpr int kMaxPause = 9;

  bool isDefault = false;
  std::string nameInPlayerPrefs;

  void OnEnable() override;
  void OnDisable() override;

  void StartAnimation();
};

}  // namespace zh
