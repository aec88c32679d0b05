// upgrade_prices.cpp — the exponential price rule, shared by the upgrade
// lines, the skill levels and the demon level.
#include <cmath>

#include "shop/shop_manager.h"

namespace df {

// basicPrice × increaseAmount^level, in chunks of 30 levels so that no single
// float power overflows; each power is taken in single precision.
Money ShopManager::CalculateUpgradePriceByExponentialFunc(Money basicPrice, float increaseAmount, int level) {
  Money p = basicPrice;
  if (level > 0)
    for (int i = 0; i < level / 30; ++i) p = p * Money(static_cast<double>(std::pow(increaseAmount, 30.f)));
  const int rest = level - 30 * (level / 30);
  p = p * Money(static_cast<double>(std::pow(increaseAmount, static_cast<float>(rest))));
  return p;
}

}  // namespace df
