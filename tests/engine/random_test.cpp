// random_test.cpp — the seedable source and its two range conventions.
#include "engine/scene/random.h"

#include <gtest/gtest.h>

#include <set>

namespace df {
namespace {

TEST(RandomTest, ASeedGivesTheSameSequenceEveryRun) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint64_t x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Range(0.f, 1.f), b.Range(0.f, 1.f));
}

TEST(RandomTest, FloatsStayInsideTheClosedRange) {
  struct Case {
    float a, b;
  };
  // Ends that do not add up exactly in single precision, a reversed range, a point.
  const Case cases[] = {{0.1f, 0.7f}, {0.5f, 0.65f}, {-0.3f, 1.f}, {0.8f, 8.f}, {5.f, -5.f}, {2.f, 2.f}};
  Random r(1);
  for (const Case& c : cases) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-6f);  // spread over the whole range
    EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-6f);
  }
}

TEST(RandomTest, IntegersAreHalfOpenAndCoverEveryValue) {
  Random r(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.Range(4, 4), 4);  // empty range gives its start
  EXPECT_EQ(r.Range(4, 1), 4);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(0, 1), 0);
}

}  // namespace
}  // namespace df
