// saturating.h — counter arithmetic that stops at the integer limits instead
// of wrapping: a gem count or a kill counter at its ceiling stays there, where
// a wrapped one would turn a fortune negative.
#pragma once

#include <limits>

namespace df {

// a + b, held to [INT_MIN, INT_MAX].
constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}

// counter += amount, saturating.
constexpr void AddSaturating(int& counter, int amount) { counter = SaturatingAdd(counter, amount); }

}  // namespace df
