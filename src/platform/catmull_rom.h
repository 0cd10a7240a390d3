// A Catmull-Rom curve through a list of nodes, each segment taking an equal
// share of the parameter, so node i is reached at t = i / (n - 1).
#pragma once

#include <vector>

#include "platform/math.h"

namespace zh {

inline Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, double u) {
  double u2 = u * u, u3 = u2 * u;
  return (p0 * (-u3 + 2 * u2 - u) + p1 * (3 * u3 - 5 * u2 + 2) + p2 * (-3 * u3 + 4 * u2 + u) +
          p3 * (u3 - u2)) *
         0.5;
}

inline Vec3 PathPoint(const std::vector<Vec3>& nodes, double t) {
  if (nodes.empty()) return {};
  if (nodes.size() == 1) return nodes[0];
  int sections = static_cast<int>(nodes.size()) - 1;
  t = std::clamp(t, 0.0, 1.0);
  int i = std::min(static_cast<int>(t * sections), sections - 1);
  double u = t * sections - i;
  // The ends are mirrored so the curve starts and stops on the outer nodes.
  const Vec3& p1 = nodes[i];
  const Vec3& p2 = nodes[i + 1];
  Vec3 p0 = i > 0 ? nodes[i - 1] : p1 + (p1 - p2);
  Vec3 p3 = i + 2 < static_cast<int>(nodes.size()) ? nodes[i + 2] : p2 + (p2 - p1);
  return CatmullRom(p0, p1, p2, p3, u);
}

}  // namespace zh
