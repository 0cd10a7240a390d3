// The market's and the training yard's enumerations and the market's tab record.
#pragma once

#include <array>

#include "platform/field_traits.h"
#include "platform/object_ref.h"

namespace zh {

// The group of a weapon of the market.
enum class WeaponType { HOUSE, LAKE, FIELD, ARM_NEAR, ARM_FAR, SUPER };
template <>
struct EnumNames<WeaponType> {
  static constexpr std::array<const char*, 6> names{"HOUSE", "LAKE", "FIELD", "ARM_NEAR", "ARM_FAR", "SUPER"};
};

// What a group marker says of its group.
enum class BtnType { BUY, UPGRADE, DONE };
template <>
struct EnumNames<BtnType> {
  static constexpr std::array<const char*, 3> names{"BUY", "UPGRADE", "DONE"};
};

// The heroine's skills.
enum class UpType { SPEED, STRENGTH, GUARD, ENDURANCE, SUPER_PUNCH };
template <>
struct EnumNames<UpType> {
  static constexpr std::array<const char*, 5> names{"SPEED", "STRENGTH", "GUARD", "ENDURANCE", "SUPER_PUNCH"};
};

// One tab of the market: its button in the tappable and the selected look, and its page.
struct MarketTab {
  ObjectRef actBtn;
  ObjectRef inactBtn;
  ObjectRef page;
  static void Describe(RecordBuilder<MarketTab>& b) {
    b.Field("actBtn", &MarketTab::actBtn)
        .Field("inactBtn", &MarketTab::inactBtn)
        .Field("page", &MarketTab::page);
  }
};

}  // namespace zh
