// Places, rescales or hides a scene object by the class of the device's screen shape, so that a scene can be
// laid out by hand for each class.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/math.h"

namespace zh {

class Engine;

// Screen classes by the ratio of the longer side to the shorter.
enum class Resolution {
  None,
  Screen4x3,
  Screen16x11,
  Screen3x2,
  Screen16x10,
  Screen5x3,
  Screen1024x600,
  Screen16x9,
  Other
};

template <>
struct EnumNames<Resolution> {
  static constexpr std::array<const char*, 9> names{"None",           "Screen4x3",   "Screen16x11",
                                                    "Screen3x2",      "Screen16x10", "Screen5x3",
                                                    "Screen1024x600", "Screen16x9",  "Other"};
};

// What one screen class does to the object. A record the scene leaves out, or leaves inactive, does
// nothing; enabled defaults to true, so a record that only moves the object keeps it shown.
struct RResolutionAdapt {
  bool active = false;
  bool enabled = true;
  Resolution resolution = Resolution::None;  // the class the record is for; not read when applied
  Vec2 position;
  Vec2 scale;  // a zero x leaves the scale as it is
  static void Describe(RecordBuilder<RResolutionAdapt>& b) {
    b.Field("active", &RResolutionAdapt::active)
        .Field("enabled", &RResolutionAdapt::enabled)
        .Field("resolution", &RResolutionAdapt::resolution)
        .Field("position", &RResolutionAdapt::position)
        .Field("scale", &RResolutionAdapt::scale);
  }
};

class ResolutionAdapter : public Component {
 public:
  static void Describe(TypeBuilder<ResolutionAdapter>& t);

  // The device's class, taken once per process (a turned screen keeps it).
  static inline Resolution _resolution = Resolution::None;

  RResolutionAdapt resolution16x9{.resolution = Resolution::Screen16x9};
  RResolutionAdapt resolution16x10{.resolution = Resolution::Screen16x10};
  RResolutionAdapt resolution16x11{.resolution = Resolution::Screen16x11};
  RResolutionAdapt resolution3x2{.resolution = Resolution::Screen3x2};
  RResolutionAdapt resolution4x3{.resolution = Resolution::Screen4x3};
  RResolutionAdapt resolution1024x600{.resolution = Resolution::Screen1024x600};
  RResolutionAdapt resolution5x3{.resolution = Resolution::Screen5x3};

  void OnEnable() override;

  // The device's screen class, computed from the drawable size on the first read.
  static Resolution resolution(const Engine& engine);
  static Resolution Classify(int width, int height);
  // The record for a class; null for Other and None.
  const RResolutionAdapt* RecordFor(Resolution r) const;
};

}  // namespace zh
