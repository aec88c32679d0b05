// subsystem.cpp — how the shop folder joins the game: its registrations,
// its content (the upgrade lines) and its automation commands (side).
#include "board/board_commands.h"
#include "engine/context.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "shop/shop_content.h"
#include "shop/shop_manager.h"
#include "shop/skill_manager.h"
#include "shop/skill_visuals.h"

namespace df {

void ExposeShop(Registry& r) {
  ShopManager::Expose(r);
  SkillManager::Expose(r);
  EffectPulse::Expose(r);
  EffectFlicker::Expose(r);
  CoinSpring::Expose(r);
}
void LoadShop(Context& ctx) { LoadShopContent(ctx.Get<ShopContent>(), ctx.assetsDir); }

void CommandsShop(Automation& a) {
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
