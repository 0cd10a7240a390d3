/*
 * Blends two vectors by turning the direction and interpolating the length separately.
 */
#include "platform/math.h"

namespace zh {

Vec3 Slerp(const Vec3& a, const Vec3& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const double la = Length(a), lb = Length(b);
  // A vector near zero has no usable direction.
  if (la < 1e-9 || lb < 1e-9) return Lerp(a, b, t);
  const Vec3 ua = a * (1 / la), ub = b * (1 / lb);
  // Rounding could pass 1, where acos gives NaN.
  const double d = std::clamp(Dot(ua, ub), -1.0, 1.0);
  const double theta = std::acos(d);
  const double len = la + (lb - la) * t;
  if (theta < 1e-9) return ua * len;
  // The part of ub at right angles to ua.
  Vec3 perp = ub - ua * d;
  double lp = Length(perp);
  if (lp < 1e-9) {
    // Opposite directions: any perpendicular will do.
    perp = std::abs(ua.x) < 0.9 ? Vec3{0, -ua.z, ua.y} : Vec3{-ua.y, ua.x, 0};
    lp = Length(perp);
  }
  perp = perp * (1 / lp);
  return (ua * std::cos(theta * t) + perp * std::sin(theta * t)) * len;
}

}  // namespace zh
