// random.h — the one seedable random source of a process.
//
// Ranges follow the game's convention: floats are drawn from the closed range
// [a, b], integers from the half-open range [a, b).
#pragma once

#include <cstdint>

namespace df {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  float Range(float a, float b);  // inclusive of both ends
  int Range(int a, int b);        // a inclusive, b exclusive; a when b <= a
  float Value() { return Range(0.f, 1.f); }

 private:
  uint64_t s_[4];
};

}  // namespace df
