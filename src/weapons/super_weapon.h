// A power on the super-weapon shelf: a tap closes the shelf, shows the firing hand and sets the power
// going: a timed bonus (double coins, accuracy, slow time) or an attack that stops Zhovrak for his pose.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/gestures.h"
#include "platform/object_ref.h"

namespace zh {

class Engine;

enum class SuperWeaponType {
  ROCKET,
  NAPALM,
  LIGHTNING,
  BANKIR,
  LIANI,
  OCCURACY,
  TIMESLOW,
  SUBZINA,
  SPIDERWEB
};

template <>
struct EnumNames<SuperWeaponType> {
  static constexpr std::array<const char*, 9> names{"ROCKET",   "NAPALM",   "LIGHTNING", "BANKIR",   "LIANI",
                                                    "OCCURACY", "TIMESLOW", "SUBZINA",   "SPIDERWEB"};
};

class SuperWeapon : public Component {
 public:
  static void Describe(TypeBuilder<SuperWeapon>& t);

  static constexpr double kBonusTime = 30;  // game seconds of the banker and accuracy powers
  static constexpr double kSlowTime = 20;   // times the slowed scale: 20 s of real time
  static constexpr double kSlowScale = 0.3;
  static constexpr double kHandTime = 0.3;
  static constexpr double kHandUp = -1.6;
  static constexpr double kHandDown = -11;

  SuperWeaponType type = SuperWeaponType::ROCKET;
  ObjectRef hand;       // its first child plays the firing clip
  std::string SFXPath;  // the power's sound, may be empty

  void OnEnable() override;
  void OnDisable() override;

  void SuperRocket();
  void SuperNapalm();
  void SuperLightning();
  void SuperBankir();
  void SuperLiani();
  void SuperOccuracy();
  void SuperTimeslow();
  void SuperSubzina();
  void SuperSpiderweb();
  void SuperBankirEnd();
  void SuperOccuracyEnd();
  void SuperTimeslowEnd();
  void HideHand();

  // A fight scene starts with no power left over from an earlier one: no bonus, no pose flag, time
  // at its normal pace.
  static void ClearPowers(Engine& engine);

 private:
  void OnTap(const GestureEvent& e);
  void Fire();
  void ShowHand();
  // Sets an attack power's flag and stops Zhovrak for his pose.
  void Attack(bool& flag);

  uint64_t tapId_ = 0;
};

}  // namespace zh
