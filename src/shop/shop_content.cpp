// shop_content.cpp — reading and checking the upgrade lines and the skills.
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

// A skill the shop could not sell or time is refused here rather than met in play:
// a level cap below 1 leaves nothing to buy, a negative price pays the player, and
// a cooldown of zero or less would never count down to a usable slot.
void ReadSkills(ContentReader list, std::vector<Skill>& out) {
  list.ArraySize(kSkillCount);
  out.clear();
  for (size_t i = 0; i < kSkillCount; ++i) {
    ContentReader e = list.At(i);
    Skill s;
    s.engTitle = e.String("engTitle");
    s.korTitle = e.String("korTitle");
    s.engExplanation = e.String("engExplanation");
    s.korExplanation = e.String("korExplanation");
    s.sprite = e.String("sprite");
    s.maxLevel = e.Int("maxLevel");
    if (s.maxLevel < 1) e.Field("maxLevel").Fail("must be at least 1");
    s.basicAmount = e.Float("basicAmount");
    s.increaseAmount = e.Float("increaseAmount");
    s.basicPrice = e.Amount("basicPrice");
    if (s.basicPrice < Money{}) e.Field("basicPrice").Fail("must not be negative");
    s.increasePriceAmount = e.Float("increasePriceAmount");
    if (s.increasePriceAmount < 0.f) e.Field("increasePriceAmount").Fail("must not be negative");
    s.coolTime = e.Float("coolTime");
    if (!(s.coolTime > 0.f)) e.Field("coolTime").Fail("must be above 0 seconds");
    s.currentPrice = s.basicPrice;
    out.push_back(std::move(s));
  }
}
}  // namespace

void LoadShopContent(ShopContent& out, const std::string& assetsDir) {
  const std::string file = "content/upgrades.json";
  const nlohmann::json doc = ContentReader::LoadFile(assetsDir, file);
  ContentReader root(doc, file);
  ReadLines(root.Field("makingUpgradePro"), 5, out.makingUpgrades);
  ReadLines(root.Field("upgradePro"), 7, out.characterUpgrades);

  const std::string skillFile = "content/skills.json";
  const nlohmann::json skills = ContentReader::LoadFile(assetsDir, skillFile);
  ReadSkills(ContentReader(skills, skillFile).Field("skills"), out.skills);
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

void Skill::Expose(Registry& r) {
  r.Struct<Skill>("Skill")
      .Field("engTitle", &Skill::engTitle)
      .Field("korTitle", &Skill::korTitle)
      .Field("engExplanation", &Skill::engExplanation)
      .Field("korExplanation", &Skill::korExplanation)
      .Field("sprite", &Skill::sprite)
      .Field("maxLevel", &Skill::maxLevel)
      .Field("basicAmount", &Skill::basicAmount)
      .Field("increaseAmount", &Skill::increaseAmount)
      .Field("basicPrice", &Skill::basicPrice)
      .Field("increasePriceAmount", &Skill::increasePriceAmount)
      .Field("coolTime", &Skill::coolTime)
      .Field("currentPrice", &Skill::currentPrice);
}

}  // namespace df
