// subsystem.cpp — how the shop folder joins the game: its registrations,
// its content (the upgrade lines) and its automation commands (side, buy).
#include "board/board_commands.h"
#include "core/data_manager.h"
#include "core/money_json.h"
#include "engine/context.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "shop/shop_content.h"
#include "shop/shop_manager.h"
#include "shop/skill_manager.h"
#include "shop/upgrade.h"
#include "engine/ui/ui.h"
#include "shop/skill_visuals.h"

namespace df {

void ExposeShop(Registry& r) {
  ShopManager::Expose(r);
  ShopManager::ExposeUpgrades(r);
  SkillManager::Expose(r);
  EffectPulse::Expose(r);
  EffectFlicker::Expose(r);
  CoinSpring::Expose(r);
}
void LoadShop(Context& ctx) { LoadShopContent(ctx.Get<ShopContent>(), ctx.assetsDir); }

namespace {

constexpr const char* kBuyUsage = "buy making|upgrade N";

// `buy making N` / `buy upgrade N`: presses the purchase button of row N of the
// production or character list as a pointer would, then tells the line's state.
Json BuyUpgradeLine(GameHost& h, const CommandArgs& x) {
  x.Expect(2, 2, kBuyUsage);
  ShopManager& shop = ShopOf(h);
  const bool making = x[0] == "making";
  std::vector<ShopManager::UpgradeList>& rows = making ? shop.makingUpgradeList : shop.upgradeList;
  const std::vector<Upgrade*>& lines = making ? shop.makingUpgradePro : shop.upgradePro;
  const int n = x.Int(1);
  if (n < 0 || static_cast<size_t>(n) >= rows.size() || static_cast<size_t>(n) >= lines.size() || !lines[n])
    throw CommandError(std::string(making ? "production" : "character") + " rows are 0 to " +
                       std::to_string(static_cast<int>(std::min(rows.size(), lines.size())) - 1));
  const Button* button = rows[static_cast<size_t>(n)].purchaseButton;
  if (!button) throw CommandError("row " + std::to_string(n) + " has no purchase button");
  Json out = PressButton(h, button->gameObject().name);
  const DataManager* dm = DataManager::Instance(h.game().ctx());
  const Upgrade& a = *lines[static_cast<size_t>(n)];
  out["level"] = making ? dm->makingUpgradeLevel[static_cast<size_t>(n)] : dm->upgradeLevel[static_cast<size_t>(n)];
  out["maxLevel"] = a.maxLevel;
  out["price"] = ValueTraits<Money>::ToJson(a.currentPrice);
  out["goldPrice"] = a.goldPrice;
  out["gold"] = ValueTraits<Money>::ToJson(dm->currentGold);
  out["gems"] = dm->currentGem;
  return out;
}

// The upgrade side's purchase buttons, by the first word; each list of rows has its own branch.
Json Buy(GameHost& h, const CommandArgs& x) {
  if (x.size() >= 1 && (x[0] == "making" || x[0] == "upgrade")) return BuyUpgradeLine(h, x);
  throw CommandError(std::string("usage: ") + kBuyUsage);
}

}  // namespace

void CommandsShop(Automation& a) {
  a.Add("buy", kBuyUsage, Buy);
  a.Add("side", "side making|upgrade", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "side making|upgrade");
    const std::string& want = x[0];
    if (want != "making" && want != "upgrade") throw CommandError("usage: side making|upgrade");
    ShopManager& shop = ShopOf(h);
    Json out = Json::object();
    // The making button produces when a board is already shown: only press it to come back.
    if (want == "upgrade") out = PressButton(h, "UpgradeButton");
    else if (shop.itemCategory < 0) out = PressButton(h, "MakingButton");
    else out = Json{{"pressed", false}, {"reason", "already on the making side"}};
    out.update(BoardSummary(h));
    out["side"] = shop.itemCategory < 0 ? "upgrade" : "making";
    return out;
  });
}

}  // namespace df
