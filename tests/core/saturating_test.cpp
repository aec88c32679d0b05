// Counter arithmetic at the integer limits.
#include "core/saturating.h"

#include <gtest/gtest.h>

#include <climits>

namespace df {
namespace {

TEST(Saturating, StopsAtTheLimitsInsteadOfWrapping) {
  struct Case {
    int a, b, sum;
  } cases[] = {
      {1, 2, 3},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX - 1, 5, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN},
      {INT_MAX, -1, INT_MAX - 1},
      {-5, 3, -2},
  };
  // Each row runs through both forms, the one returning the sum and the one updating a counter in
  // place. INT_MAX - 1 plus 5 would overshoot by four, so it has to stop at INT_MAX.
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    int counter = c.a;
    AddSaturating(counter, c.b);
    EXPECT_EQ(counter, c.sum);
  }
}

}  // namespace
}  // namespace df
