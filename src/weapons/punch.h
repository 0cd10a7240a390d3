// A melee weapon of the fight: a touch on it hits Zhovrak (or misses), plays its swing and tires the heroine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class MainGame;

enum class PunchType { FIST, BATTLEDORE, BROOM, IRON, MOP, PAN, SHOVEL, GLOVE };

template <>
struct EnumNames<PunchType> {
  static constexpr std::array<const char*, 8> names{"FIST", "BATTLEDORE", "BROOM",  "IRON",
                                                    "MOP",  "PAN",        "SHOVEL", "GLOVE"};
};

class Punch : public Component {
 public:
  static void Describe(TypeBuilder<Punch>& t);

  // Shared by every melee weapon: a rest started by one blocks them all.
  static inline bool canFight = true;
  // Written by the menu from the heroine's levels; these are the level-0 values
  // so that a fight scene started on its own behaves like a fresh game.
  static inline float strengthInd = 1.0f;
  static inline float timeForPunch = 0.8f;
  static inline int numberOfPunches = 3;
  static inline float delayForRest = 3.0f;
  // Chance of a hit doing double damage, from the heroine's super punch level.
  static inline float superPunchChance = 0;

  // Zhovrak is near when the camera is at most this far from him in x.
  static constexpr double kNearDistance = 3.0;
  // The fist and the glove always swing at the fastest speed.
  static constexpr float kFastestSwing = 0.3f;
  static constexpr double kSuperPop = 0.25, kSuperShown = 0.9;  // the «Супер!» label

  Ref<MainGame> main;
  float damage = 10;
  PunchType punchType = PunchType::FIST;
  std::string nameInPP;
  ObjectRef anim;
  ObjectRef objOnScene;
  std::string punchSFX;
  std::string pickSFX;
  std::vector<std::string> sfx;
  ObjectRef superLabel;  // «Супер!», shown for a double hit

  void OnEnable() override;
  void OnDisable() override;

  void FistPunch();
  void GlovePunch();
  void BattledorePunch();
  void MopPunch();
  void ActivateCollider();
  void ActivateFight();
  void PlayGloveAnim();
  void SetAsWeapon();
  void SetAsObject();
  void HideSuper();

  // Would a punch of this weapon hit Zhovrak where he stands now?
  bool WouldHit() const;
  // Life change one hit makes, for the current costume.
  float HitLifeChange() const;

 private:
  void OnTouchStart(const GestureEvent& e);
  // Runs the hit steps; false when the blow ended Zhovrak's life and the punch stops.
  bool HitSequence(bool soundFirst);
  void Tire();
  void ShowSuper();
  void SwingTo(double first, double second);
  double Scale() const;

  uint64_t gestureId_ = 0;
};

}  // namespace zh
