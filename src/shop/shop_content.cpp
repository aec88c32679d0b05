// shop_content.cpp — reading and checking the upgrade lines and the skills.
#include "shop/shop_content.h"

#include "content/content_reader.h"
#include "core/money_json.h"
#include "engine/automation/registry.h"

namespace df {

namespace {

// The largest price factor whose thirty-level chunk still fits a float.
constexpr float kMaxPriceFactor = 19.f;

// Each turn either appends one checked line or throws, so positions in `out` match positions in
// the file. Callers rely on that, as lines are picked by fixed index.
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
    u.sprite = e.String("sprite");
    if (u.sprite.empty()) e.Field("sprite").Fail("names no picture");
    u.maxLevel = e.Int("maxLevel");
    if (u.maxLevel < 1) e.Field("maxLevel").Fail("must be at least 1");
    // Far above any line; the price tables are made per level.
    if (u.maxLevel > 100000) e.Field("maxLevel").Fail("must be at most 100000");
    u.increaseAmount = e.Float("increaseAmount");
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // negative numbers. The other negated tests in these readers work the same way.
    if (!(u.increaseAmount >= 0.f)) e.Field("increaseAmount").Fail("must not be negative");
    u.basicPrice = e.Amount("basicPrice");
    if (u.basicPrice < Money()) e.Field("basicPrice").Fail("must not be negative");
    u.increasePriceAmount = e.Float("increasePriceAmount");
    u.goldPrice = e.Bool("goldPrice");
    u.exponential = e.Bool("exponential");
    // `exponential` has to be read first because it decides which range applies. 19 to the 30th
    // power is about 2.3e38, under the float limit of about 3.4e38, while 20 to the 30th is about
    // 1.07e39 and would overflow. A factor below 1 would make each level cheaper than the last.
    if (u.exponential && !(u.increasePriceAmount >= 1.f && u.increasePriceAmount <= kMaxPriceFactor))
      e.Field("increasePriceAmount").Fail("an exponential price factor must be between 1 and 19");
    // A line that is not exponential may use 0 here and has no upper limit.
    if (!u.exponential && !(u.increasePriceAmount >= 0.f))
      e.Field("increasePriceAmount").Fail("must not be negative");
    // Not a field of the file: the running price starts at the basic price.
    u.currentPrice = u.basicPrice;
    out.push_back(std::move(u));
  }
}

// A skill the shop could not sell or time is refused here rather than met in play:
// a level cap below 1 leaves nothing to buy, a negative price pays the player, and
// a cooldown of zero or less would never count down to a usable slot.
void ReadSkills(ContentReader list, std::vector<Skill>& out) {
  // The position in the file is the skill number, so reordering skills.json renumbers the skills.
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
    // Zero is refused as well as negative values; the slot's radial fill is also cooldown left
    // divided by the full cooldown, which needs a divisor above zero.
    if (!(s.coolTime > 0.f)) e.Field("coolTime").Fail("must be above 0 seconds");
    // As with the upgrade lines, the starting price is derived and not read.
    s.currentPrice = s.basicPrice;
    out.push_back(std::move(s));
  }
}

}  // namespace

// Fills `out` in steps: production lines, character lines, then skills. An error partway leaves
// the earlier lists already replaced, so the caller must not go on using `out` after a throw.
void LoadShopContent(ShopContent& out, const std::string& assetsDir) {
  const std::string file = "content/upgrades.json";
  const nlohmann::json doc = ContentReader::LoadFile(assetsDir, file);
  ContentReader root(doc, file);
  ReadLines(root.Field("makingUpgradePro"), 5, out.makingUpgrades);
  ReadLines(root.Field("upgradePro"), 7, out.characterUpgrades);
  // Damage taken is multiplied by 1 - u: at the last level it must still be above zero.
  const Upgrade& taken = out.characterUpgrades[4];
  // Index 4 is the line that reduces damage taken. With increaseAmount 0.25, a maxLevel of 3 gives
  // 0.75 and leaves a quarter of the damage, while 4 gives exactly 1 and is refused. Raising
  // either number in the file means checking the product again.
  if (!(taken.increaseAmount * static_cast<float>(taken.maxLevel) < 1.f))
    root.Field("upgradePro").At(4).Field("maxLevel").Fail("leaves no damage taken (increaseAmount x maxLevel must stay below 1)");

  const std::string skillFile = "content/skills.json";
  // Opened only once the upgrade lines have passed, so an error in upgrades.json is reported
  // before any in skills.json.
  const nlohmann::json skills = ContentReader::LoadFile(assetsDir, skillFile);
  ReadSkills(ContentReader(skills, skillFile).Field("skills"), out.skills);
}

// The names match the keys ReadLines reads, plus currentPrice, which exists only at run time. A
// new field has to be added both here and in the reader.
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

// Mirrors the keys of ReadSkills, again with currentPrice as the one field that does not come from
// the file.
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
