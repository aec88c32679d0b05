#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/parallel.h"

namespace df {
namespace {

TEST(ForEachParallel, RunsEveryJobOnceAndKeepsEachFaultAtItsIndex) {
  for (size_t count : {0u, 1u, 3u, 500u}) {
    std::vector<std::atomic<int>> runs(count);
    const auto faults = ForEachParallel(count, [&](size_t i) {
      runs[i].fetch_add(1);
      if (i % 7 == 3) throw std::runtime_error("job " + std::to_string(i));
    });
    ASSERT_EQ(faults.size(), count);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
      if (i % 7 != 3) {
        EXPECT_FALSE(faults[i]) << i;
        continue;
      }
      ASSERT_TRUE(faults[i]) << i;
      try {
        std::rethrow_exception(faults[i]);
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "job " + std::to_string(i));
      }
    }
  }
}

TEST(ForEachParallel, OneThreadRunsInOrderOnTheCaller) {
  std::vector<size_t> order;
  ForEachParallel(5, [&](size_t i) { order.push_back(i); }, 1);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace df
