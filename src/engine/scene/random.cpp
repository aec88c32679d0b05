// random.cpp — xoshiro256** seeded through splitmix64: fast, small, and the same
// sequence on every machine for a given seed, so headless runs reproduce.
#include "engine/scene/random.h"

namespace df {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::Range(float a, float b) {
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  const float u = static_cast<float>(NextU64() >> 40) / 16777215.0f;
  // a + (b - a) * 1 need not round to b; the ends are returned exactly and
  // nothing falls outside them.
  if (u >= 1.f) return b;
  const float v = a + (b - a) * u;
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(NextU64() % span));
}

}  // namespace df
