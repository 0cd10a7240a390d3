/*
 * Computes the easing curves and finds them by enumeration value or by scene-data name. Each curve
 * is a plain function of t, wrapped in Exact and stored in a row of kTable beside its Ease value
 * and its name. EaseFunction and EaseName index the table through Row, while ParseEase and
 * AllEases walk it. The row order must therefore match the enumeration, which a static_assert
 * checks at compile time.
 */
#include "platform/easing.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace zh {
namespace {

constexpr double kPi = std::numbers::pi;

double Linear(double t) { return t; }
double InQuad(double t) { return t * t; }
double OutQuad(double t) { return t * (2 - t); }
// The two halves of each InOut curve meet at 0.5. Here t = 0.25 gives 2 * 0.0625 = 0.125, and t =
// 0.75 gives -1 + 2.5 * 0.75 = 0.875, its mirror.
double InOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double InCubic(double t) { return t * t * t; }
double OutCubic(double t) { return 1 + std::pow(t - 1, 3); }
double InOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : 1 + 4 * std::pow(t - 1, 3); }
double InQuart(double t) { return std::pow(t, 4); }
double OutQuart(double t) { return 1 - std::pow(t - 1, 4); }
double InOutQuart(double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); }
double InQuint(double t) { return std::pow(t, 5); }
double OutQuint(double t) { return 1 + std::pow(t - 1, 5); }
double InOutQuint(double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); }
double InSine(double t) { return 1 - std::cos(t * kPi / 2); }
double OutSine(double t) { return std::sin(t * kPi / 2); }
double InOutSine(double t) { return -(std::cos(kPi * t) - 1) / 2; }
// The exponential curves jump to their exact end points; the plain formula stops short.
double InExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double OutExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double InOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double InCirc(double t) { return 1 - std::sqrt(1 - t * t); }
double OutCirc(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double InOutCirc(double t) {
  return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
}
// With this constant InBack dips to about -0.1 near t = 0.42 and OutBack peaks at about 1.1 near t
// = 0.58, so code using these curves must accept results outside 0 to 1.
constexpr double kBack = 1.70158;
double InBack(double t) { return t * t * ((kBack + 1) * t - kBack); }
double OutBack(double t) {
  double u = t - 1;
  return 1 + u * u * ((kBack + 1) * u + kBack);
}
double InOutBack(double t) {
  constexpr double s = kBack * 1.525;
  if (t < 0.5) return (std::pow(2 * t, 2) * ((s + 1) * 2 * t - s)) / 2;
  return (std::pow(2 * t - 2, 2) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
}
double InElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
}
double OutElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // A sine of period 0.3 in t under a decaying power of two, added to 1. At t = 0.15 the sine is
  // 1, so the result is 1 + 2^-1.5, about 1.354.
  return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
}
double InOutElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double c = 2 * kPi / 4.5;
  return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                 : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c)) / 2 + 1;
}
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  // Each later arc measures t from its own lowest point, then adds that point's height. For t =
  // 0.5 the second arc gives 7.5625 * (0.5 - 0.5455)^2 + 0.75, about 0.766. Neighbouring arcs meet
  // at 1, so the curve has no jumps.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
double InBounce(double t) { return 1 - OutBounce(1 - t); }
double InOutBounce(double t) {
  return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}
// A springy overshoot that settles on the target.
double Spring(double t) {
  // This also keeps pow from a negative base, which with the exponent 2.2 would give NaN.
  if (t >= 1) return 1;
  // At t = 0.5 this is already about 1.05, past the target before it settles.
  return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
}

// Every curve meets its end points exactly, whatever its formula rounds to there.
template <EaseFn F>
double Exact(double t) {
  // Input outside the range is held at the ends too, so a formula reached through the table does
  // not get t at or beyond an end.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return F(t);
}

struct Curve {
  Ease ease;
  std::string_view name;
  EaseFn fn;
};

// A row's position is its Ease value, so a new curve goes in at the same place in both lists.
constexpr Curve kTable[] = {
    {Ease::Linear, "linear", Exact<Linear>},
    {Ease::InQuad, "easeInQuad", Exact<InQuad>},
    {Ease::OutQuad, "easeOutQuad", Exact<OutQuad>},
    {Ease::InOutQuad, "easeInOutQuad", Exact<InOutQuad>},
    {Ease::InCubic, "easeInCubic", Exact<InCubic>},
    {Ease::OutCubic, "easeOutCubic", Exact<OutCubic>},
    {Ease::InOutCubic, "easeInOutCubic", Exact<InOutCubic>},
    {Ease::InQuart, "easeInQuart", Exact<InQuart>},
    {Ease::OutQuart, "easeOutQuart", Exact<OutQuart>},
    {Ease::InOutQuart, "easeInOutQuart", Exact<InOutQuart>},
    {Ease::InQuint, "easeInQuint", Exact<InQuint>},
    {Ease::OutQuint, "easeOutQuint", Exact<OutQuint>},
    {Ease::InOutQuint, "easeInOutQuint", Exact<InOutQuint>},
    {Ease::InSine, "easeInSine", Exact<InSine>},
    {Ease::OutSine, "easeOutSine", Exact<OutSine>},
    {Ease::InOutSine, "easeInOutSine", Exact<InOutSine>},
    {Ease::InExpo, "easeInExpo", Exact<InExpo>},
    {Ease::OutExpo, "easeOutExpo", Exact<OutExpo>},
    {Ease::InOutExpo, "easeInOutExpo", Exact<InOutExpo>},
    {Ease::InCirc, "easeInCirc", Exact<InCirc>},
    {Ease::OutCirc, "easeOutCirc", Exact<OutCirc>},
    {Ease::InOutCirc, "easeInOutCirc", Exact<InOutCirc>},
    {Ease::InBack, "easeInBack", Exact<InBack>},
    {Ease::OutBack, "easeOutBack", Exact<OutBack>},
    {Ease::InOutBack, "easeInOutBack", Exact<InOutBack>},
    {Ease::InElastic, "easeInElastic", Exact<InElastic>},
    {Ease::OutElastic, "easeOutElastic", Exact<OutElastic>},
    {Ease::InOutElastic, "easeInOutElastic", Exact<InOutElastic>},
    {Ease::InBounce, "easeInBounce", Exact<InBounce>},
    {Ease::OutBounce, "easeOutBounce", Exact<OutBounce>},
    {Ease::InOutBounce, "easeInOutBounce", Exact<InOutBounce>},
    {Ease::Spring, "spring", Exact<Spring>},
};

// The table is indexed by the enumeration: the two must list the curves alike.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kTable); ++i)
    if (static_cast<size_t>(kTable[i].ease) != i) return false;
  // Catches a missing last row, which the loop cannot see. It relies on Spring being the last
  // enumerator, so a curve added after it must be named here instead.
  return std::size(kTable) == static_cast<size_t>(Ease::Spring) + 1;
}
static_assert(InEnumOrder());

}  // namespace

namespace {

// A value cast from outside the enumeration reads as linear rather than past the table.
const Curve& Row(Ease e) {
  const auto i = static_cast<size_t>(e);
  return i < std::size(kTable) ? kTable[i] : kTable[0];
}

}  // namespace

EaseFn EaseFunction(Ease e) { return Row(e).fn; }

std::string_view EaseName(Ease e) { return Row(e).name; }

std::optional<Ease> ParseEase(std::string_view name) {
  for (const Curve& c : kTable)
    if (c.name == name) return c.ease;
  return std::nullopt;
}

const std::vector<Ease>& AllEases() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference.
  static const std::vector<Ease> all = [] {
    std::vector<Ease> v;
    for (const Curve& c : kTable) v.push_back(c.ease);
    return v;
  }();
  return all;
}

}  // namespace zh
