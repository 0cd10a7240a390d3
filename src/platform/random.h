// Seeded random numbers that give the same sequence on every machine
// (the standard library's distributions differ between implementations).
#pragma once

#include <cstdint>

namespace zh {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // Integer in [a, b); a when b <= a.
  int Range(int a, int b);
  // Float in [a, b], both ends included.
  double Range(double a, double b);
  double Value() { return Range(0.0, 1.0); }

 private:
  uint64_t s_[4];
};

}  // namespace zh
