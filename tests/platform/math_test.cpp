#include "platform/math.h"

#include <gtest/gtest.h>

namespace zh {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST(SlerpTest, TurnsTheDirectionAndBlendsTheLength) {
  const Vec3 a{0, 0, -10}, b{10, 0, 0};
  ExpectNear(Slerp(a, b, 0), a);
  ExpectNear(Slerp(a, b, 1), b);
  ExpectNear(Slerp(a, b, 2), b);  // clamped
  ExpectNear(Slerp(a, b, -1), a);
  const Vec3 mid = Slerp(a, b, 0.5);
  EXPECT_NEAR(Length(mid), 10, 1e-9);
  EXPECT_NEAR(mid.x, -mid.z, 1e-9);
  // Lengths blend linearly along the way.
  EXPECT_NEAR(Length(Slerp({0, 0, -10}, {0, 0, -20}, 0.25)), 12.5, 1e-9);
  // Opposite directions still find a way round; a zero vector falls back to a straight line.
  EXPECT_NEAR(Length(Slerp({1, 0, 0}, {-1, 0, 0}, 0.5)), 1, 1e-9);
  ExpectNear(Slerp({0, 0, 0}, {2, 4, 6}, 0.5), {1, 2, 3});
}

}  // namespace
}  // namespace zh
