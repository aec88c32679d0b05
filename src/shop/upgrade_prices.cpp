// upgrade_prices.cpp — the two price rules of the upgrade lines (the skill
// shop prices its levels with the exponential one too).
//
// Both take their steps in single precision and widen the result, so that
// prices match the balance tables to the last digit; the exponential rule
// multiplies in chunks of thirty levels so that no single float power
// overflows, and lets the amount's units carry the size instead.
#include <cmath>

#include "shop/shop_manager.h"

namespace df {

Money ShopManager::CalculateUpgradePriceByIncrementFunc(Money basicPrice, float increaseAmount, int level) {
  const float step = static_cast<float>(level) * increaseAmount;
  return basicPrice + Money(static_cast<double>(step));
}

Money ShopManager::CalculateUpgradePriceByExponentialFunc(Money basicPrice, float increaseAmount, int level) {
  Money p = basicPrice;
  p.SetMoney();
  const int chunks = level / 30;  // toward zero: a negative level has none
  if (chunks > 0) {
    const Money chunk(static_cast<double>(powf(increaseAmount, 30.f)));
    for (int i = 0; i < chunks; ++i) p = p * chunk;
  }
  const float rest = static_cast<float>(level - 30 * chunks);
  return p * Money(static_cast<double>(powf(increaseAmount, rest)));
}

}  // namespace df
