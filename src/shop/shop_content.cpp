// shop_content.cpp — reading and checking the upgrade lines.
#include "shop/shop_content.h"

#include "content/content_reader.h"
#include "core/money_json.h"
#include "engine/automation/registry.h"

namespace df {

namespace {
void ReadLines(ContentReader list, size_t count, std::vector<Upgrade>& out) {
  list.ArraySize(count);
  out.clear();
  for (size_t i = 0; i < count; ++i) {
    ContentReader e = list.At(i);
    Upgrade u;
    u.engTitle = e.String("engTitle");
    u.korTitle = e.String("korTitle");
    u.engExplanation = e.String("engExplanation");
    u.korExplanation = e.String("korExplanation");
    u.sprite = e.Has("sprite") ? e.String("sprite") : std::string();
    u.maxLevel = e.Int("maxLevel");
    if (u.maxLevel < 0) e.Field("maxLevel").Fail("must not be negative");
    u.increaseAmount = e.Float("increaseAmount");
    u.basicPrice = e.Amount("basicPrice");
    u.increasePriceAmount = e.Float("increasePriceAmount");
    u.goldPrice = e.Bool("goldPrice");
    u.exponential = e.Bool("exponential");
    u.currentPrice = u.basicPrice;
    out.push_back(std::move(u));
  }
}
}  // namespace

void LoadShopContent(ShopContent& out, const std::string& assetsDir) {
  const std::string file = "content/upgrades.json";
  const nlohmann::json doc = ContentReader::LoadFile(assetsDir, file);
  ContentReader root(doc, file);
  ReadLines(root.Field("makingUpgradePro"), 5, out.makingUpgrades);
  ReadLines(root.Field("upgradePro"), 7, out.characterUpgrades);
}

void Upgrade::Expose(Registry& r) {
  r.Struct<Upgrade>("Upgrade")
      .Field("engTitle", &Upgrade::engTitle)
      .Field("korTitle", &Upgrade::korTitle)
      .Field("engExplanation", &Upgrade::engExplanation)
      .Field("korExplanation", &Upgrade::korExplanation)
      .Field("sprite", &Upgrade::sprite)
      .Field("maxLevel", &Upgrade::maxLevel)
      .Field("increaseAmount", &Upgrade::increaseAmount)
      .Field("basicPrice", &Upgrade::basicPrice)
      .Field("increasePriceAmount", &Upgrade::increasePriceAmount)
      .Field("goldPrice", &Upgrade::goldPrice)
      .Field("exponential", &Upgrade::exponential)
      .Field("currentPrice", &Upgrade::currentPrice);
}

}  // namespace df
