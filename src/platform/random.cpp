/*
 * Expands one seed into four state words that Next steps forward, and both Range overloads scale
 * its 64-bit output.
 */
#include "platform/random.h"

namespace zh {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  // Returns before calling Next, so an empty range does not advance the sequence.
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // The product's high 64 bits lie in 0 to span - 1: with span 6, a draw of 2^63 gives 3.
  uint64_t r = static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
  return static_cast<int>(a + static_cast<int64_t>(r));
}

double Random::Range(double a, double b) {
  constexpr double kMax = static_cast<double>((1ULL << 53) - 1);
  // The top 53 bits fit a double exactly; dividing by their maximum lets u reach 1.
  double u = static_cast<double>(Next() >> 11) / kMax;
  return a + (b - a) * u;
}

}  // namespace zh
