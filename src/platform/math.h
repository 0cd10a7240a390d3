// Small value types shared by the whole engine: vectors, colours, bounds.
#pragma once

#include <algorithm>
#include <cmath>

namespace zh {

struct Vec2 {
  double x = 0, y = 0;
};

struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
  bool operator==(const Vec3&) const = default;
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
};

inline Vec3 Lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

// Turns a towards b as directions from the origin while their lengths blend; t is clamped to [0, 1].
Vec3 Slerp(const Vec3& a, const Vec3& b, double t);

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// Axis-aligned box in world space; touching boxes count as overlapping.
struct Bounds {
  Vec3 min, max;
  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  bool ContainsXY(double x, double y) const { return x >= min.x && x <= max.x && y >= min.y && y <= max.y; }
  Vec3 Center() const { return (min + max) * 0.5; }
  Vec3 Size() const { return max - min; }
};

}  // namespace zh
