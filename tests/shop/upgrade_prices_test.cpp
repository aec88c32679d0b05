// upgrade_prices_test.cpp — the two price rules: single-precision steps, the
// thirty-level chunks of the exponential rule, level 0 and a negative level.
#include <gtest/gtest.h>

#include <cmath>

#include "shop/shop_manager.h"

namespace df {
namespace {

struct PriceCase {
  const char* what;
  bool exponential;
  Money basic;
  float increase;
  int level;
  double value;  // expected mantissa
  uint32_t unit;
};

TEST(UpgradePrices, BothRulesTakeSinglePrecisionSteps) {
  const PriceCase cases[] = {
      {"increment example", false, Money(100.0), 50.f, 3, 250.0, 0},
      {"increment level 0 is the basic price", false, Money(100.0), 50.f, 0, 100.0, 0},
      // 3 × 0.1 in float is 0.30000001192092896, not the double 0.3.
      {"increment product in float", false, Money(0.0), 0.1f, 3, 0.30000001192092896, 0},
      {"increment carries into units", false, Money(999.0), 2.f, 1, 1.001, 1},
      {"exponential example", true, Money(20000.0), 5.f, 2, 500.0, 1},
      // 1.12f^3 in float is 1.4049279689788818; the double power would give 1.404928.
      {"exponential power in float", true, Money(100.0), 1.12f, 3, 140.49279689788818, 0},
      {"exponential level 0 normalises the basic price", true, Money::Raw(1500.0, 0), 3.f, 0, 1.5, 1},
      {"exponential level 30 is one chunk", true, Money(1.0), 1.5f, 30, 191.7510625, 1},
      {"exponential negative level", true, Money(1000.0), 2.f, -1, 500.0, 0},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Money p = c.exponential ? ShopManager::CalculateUpgradePriceByExponentialFunc(c.basic, c.increase, c.level)
                                  : ShopManager::CalculateUpgradePriceByIncrementFunc(c.basic, c.increase, c.level);
    EXPECT_DOUBLE_EQ(p.value, c.value);
    EXPECT_EQ(p.unit, c.unit);
  }
}

TEST(UpgradePrices, ChunksKeepHugePricesFinite) {
  // 10^61 overflows a float power, but two chunks of 10^30 and a 10^1 carry it in units.
  const Money p = ShopManager::CalculateUpgradePriceByExponentialFunc(Money(1.0), 10.f, 61);
  EXPECT_EQ(p.unit, 20u);
  EXPECT_NEAR(p.value, 10.0, 1e-5);
  // A thousand levels of a modest factor stay a finite amount too.
  const Money q = ShopManager::CalculateUpgradePriceByExponentialFunc(Money(100.0), 1.12f, 1000);
  EXPECT_TRUE(std::isfinite(q.value));
  EXPECT_GE(q.value, 1.0);
  EXPECT_LT(q.value, 1000.0);
  EXPECT_EQ(q.unit, 17u);  // 100 × 1.12^1000 ≈ 8.7e50
}

}  // namespace
}  // namespace df
