// subsystem.cpp — how the shop folder joins the game: its registrations,
// its content (the upgrade lines, the offer rows) and its automation commands
// (side, buy, offers, installed-apps).
#include <filesystem>

#include "board/board_commands.h"
#include "core/data_manager.h"
#include "core/money_json.h"
#include "engine/context.h"
#include "engine/platform/host_platform.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "shop/inapp.h"
#include "shop/inhouse_manager.h"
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
  InhouseManager::Expose(r);
}
void LoadShop(Context& ctx) {
  LoadShopContent(ctx.Get<ShopContent>(), ctx.assetsDir);
  LoadInappContent(ctx.Get<InappContent>(), ctx.assetsDir);
}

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
  a.Add("offers", "offers", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "offers");
    ShopManager& shop = ShopOf(h);
    auto textOf = [](const Text* t) { return t ? t->text : std::string(); };
    Json rows = Json::array();
    for (size_t i = 0; i < shop.inappList.size(); ++i) {
      const ShopManager::InappList& l = shop.inappList[i];
      if (!l.purchaseButtonGB) continue;
      const Button* b = l.purchaseButtonGB->GetComponent<Button>();
      rows.push_back(Json{{"row", i},
                          {"title", textOf(l.inappTitleText)},
                          {"explanation", textOf(l.inappExplanationText)},
                          {"price", textOf(l.inappPriceText)},
                          // available: the offer still stands (its row and button are on), whether or
                          // not the list is the panel shown right now
                          {"button", Json{{"available", l.purchaseButtonGB->activeSelf() &&
                                                            (!l.purchaseButtonGB->parent() ||
                                                             l.purchaseButtonGB->parent()->activeSelf())},
                                          {"shown", l.purchaseButtonGB->activeInHierarchy()},
                                          {"interactable", b && b->interactable}}}});
    }
    const DataManager* dm = DataManager::Instance(h.game().ctx());
    Json paid = Json::array();
    if (dm)
      for (bool p : dm->inhouseInstalled) paid.push_back(p);
    Json opened = Json::array();
    if (auto* xdg = dynamic_cast<XdgHostPlatform*>(&HostOf(h.game().ctx())))
      for (const std::string& u : xdg->opened) opened.push_back(u);
    return Json{{"rows", rows}, {"inhouseInstalled", paid}, {"opened", opened},
                {"gems", dm ? dm->currentGem : 0}, {"gold", dm ? dm->currentGold.ToString("0.###") : ""}};
  });
  a.Add("installed-apps", "installed-apps DIR", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "installed-apps DIR");
    std::error_code ec;
    if (!std::filesystem::is_directory(x[0], ec)) throw CommandError("no such folder: " + x[0]);
    auto* xdg = dynamic_cast<XdgHostPlatform*>(&HostOf(h.game().ctx()));
    if (!xdg) throw CommandError("the installed query is not the desktop one");
    xdg->applicationDirs = {x[0]};
    return Json{{"dirs", xdg->applicationDirs}};
  });
}

}  // namespace df
