#include "platform/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zh {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  ASSERT_GE(EaseNames().size(), 30u);
  for (auto name : EaseNames()) {
    EaseFn f = EaseByName(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f(0.0), 0.0) << name;
    EXPECT_EQ(f(1.0), 1.0) << name;
  }
  EXPECT_EQ(EaseByName("easeOutNothing"), nullptr);
}

struct MidCase {
  const char* name;
  double t;
  double want;
};

TEST(Easing, KnownValuesInside) {
  const double d = 2.75;
  const MidCase cases[] = {
      {"linear", 0.3, 0.3},
      {"easeInQuad", 0.5, 0.25},
      {"easeOutQuad", 0.5, 0.75},
      {"easeInOutQuad", 0.25, 0.125},
      {"easeInCubic", 0.5, 0.125},
      {"easeOutCubic", 0.5, 0.875},
      {"easeInOutCubic", 0.5, 0.5},
      {"easeInQuart", 0.5, 0.0625},
      {"easeOutQuint", 0.5, 1 - 1.0 / 32},
      {"easeInSine", 0.5, 1 - std::cos(M_PI / 4)},
      {"easeOutSine", 0.5, std::sin(M_PI / 4)},
      {"easeInOutSine", 0.5, 0.5},
      {"easeInExpo", 0.5, 1.0 / 32},
      {"easeOutExpo", 0.5, 1 - 1.0 / 32},
      {"easeInOutExpo", 0.5, 0.5},
      {"easeOutCirc", 0.5, std::sqrt(0.75)},
      {"easeOutBounce", 1 / d, 1},
      {"easeOutBounce", 0.5 / d, 0.25},
      {"easeInBounce", 1 - 1 / d, 0},
      {"easeInOutBounce", 0.5, 0.5},
      {"easeOutElastic", 0.1, std::pow(2, -1) * std::sin((1 - 0.75) * 2 * M_PI / 3) + 1},
  };
  for (const auto& c : cases) {
    EaseFn f = EaseByName(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_NEAR(f(c.t), c.want, 1e-12) << c.name << "(" << c.t << ")";
  }
}

TEST(Easing, BackAndElasticCurvesLeaveTheRange) {
  auto extremes = [](const char* name) {
    EaseFn f = EaseByName(name);
    double lo = 0, hi = 0;
    for (int i = 1; i < 1000; ++i) {
      double v = f(i / 1000.0);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(extremes("easeOutBack").second, 1.05);
  EXPECT_LT(extremes("easeInBack").first, -0.05);
  EXPECT_GT(extremes("easeOutElastic").second, 1.05);
  EXPECT_GT(extremes("spring").second, 1.0);
  // The plain curves stay inside and rise.
  for (const char* name :
       {"linear", "easeOutQuad", "easeInOutCubic", "easeOutExpo", "easeInSine", "easeInCirc"}) {
    EaseFn f = EaseByName(name);
    double last = 0;
    for (int i = 1; i <= 1000; ++i) {
      double v = f(i / 1000.0);
      EXPECT_GE(v, last) << name << " at " << i;
      last = v;
    }
  }
}

}  // namespace
}  // namespace zh
