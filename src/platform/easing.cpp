#include "platform/easing.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace zh {
namespace {

constexpr double kPi = std::numbers::pi;

double Linear(double t) { return t; }
double InQuad(double t) { return t * t; }
double OutQuad(double t) { return t * (2 - t); }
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
  if (t >= 1) return 1;
  return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
}

// Every curve meets its end points exactly, whatever its formula rounds to there.
template <EaseFn F>
double Exact(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return F(t);
}

const std::pair<std::string_view, EaseFn> kTable[] = {
    {"linear", Exact<Linear>},
    {"easeInQuad", Exact<InQuad>},
    {"easeOutQuad", Exact<OutQuad>},
    {"easeInOutQuad", Exact<InOutQuad>},
    {"easeInCubic", Exact<InCubic>},
    {"easeOutCubic", Exact<OutCubic>},
    {"easeInOutCubic", Exact<InOutCubic>},
    {"easeInQuart", Exact<InQuart>},
    {"easeOutQuart", Exact<OutQuart>},
    {"easeInOutQuart", Exact<InOutQuart>},
    {"easeInQuint", Exact<InQuint>},
    {"easeOutQuint", Exact<OutQuint>},
    {"easeInOutQuint", Exact<InOutQuint>},
    {"easeInSine", Exact<InSine>},
    {"easeOutSine", Exact<OutSine>},
    {"easeInOutSine", Exact<InOutSine>},
    {"easeInExpo", Exact<InExpo>},
    {"easeOutExpo", Exact<OutExpo>},
    {"easeInOutExpo", Exact<InOutExpo>},
    {"easeInCirc", Exact<InCirc>},
    {"easeOutCirc", Exact<OutCirc>},
    {"easeInOutCirc", Exact<InOutCirc>},
    {"easeInBack", Exact<InBack>},
    {"easeOutBack", Exact<OutBack>},
    {"easeInOutBack", Exact<InOutBack>},
    {"easeInElastic", Exact<InElastic>},
    {"easeOutElastic", Exact<OutElastic>},
    {"easeInOutElastic", Exact<InOutElastic>},
    {"easeInBounce", Exact<InBounce>},
    {"easeOutBounce", Exact<OutBounce>},
    {"easeInOutBounce", Exact<InOutBounce>},
    {"spring", Exact<Spring>},
};

}  // namespace

EaseFn EaseByName(std::string_view name) {
  for (auto& [n, f] : kTable)
    if (n == name) return f;
  return nullptr;
}

const std::vector<std::string_view>& EaseNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (auto& e : kTable) v.push_back(e.first);
    return v;
  }();
  return names;
}

}  // namespace zh
