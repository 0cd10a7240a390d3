// The Penner easing curves on [0, 1], with exact end points. Code names a
// curve as a value (ease::OutExpo); only scene data names one by its text
// ("easeOutExpo"), read when the scene loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zh {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Spring,  // a springy overshoot that settles on the target
};

namespace ease {
using enum Ease;
}  // namespace ease

using EaseFn = double (*)(double);

EaseFn EaseFunction(Ease e);
// The curve's name in scene data ("linear", "easeOutBack", "spring").
std::string_view EaseName(Ease e);
// Nothing for a name no curve has.
std::optional<Ease> ParseEase(std::string_view name);
const std::vector<Ease>& AllEases();

}  // namespace zh
