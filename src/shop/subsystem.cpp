// subsystem.cpp — how the shop folder joins the game: its registrations,
// its content (the upgrade lines, the skills and the offer rows) and its
// automation commands (side, buy, equip, fire, skills, offers, installed-apps).
#include <filesystem>

#include "board/board_commands.h"
#include "core/data_manager.h"
#include "core/money_json.h"
#include "engine/content_error.h"
#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/platform/host_platform.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "shop/inapp.h"
#include "shop/inhouse_manager.h"
#include "shop/making_button_feel.h"
#include "shop/shop_content.h"
#include "shop/shop_manager.h"
#include "shop/skill_list_view.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"
#include "shop/upgrade.h"
#include "shop/skill_visuals.h"

namespace df {

// Registers each component type of the folder by name. A new component with an Expose method needs
// its own call here, or the registry will not learn of it from this function.
void ExposeShop(Registry& r) {
  ShopManager::Expose(r);
  ShopManager::ExposeUpgrades(r);
  SkillManager::Expose(r);
  SkillListView::Expose(r);
  SkillSlotShake::Expose(r);
  EffectPulse::Expose(r);
  EffectFlicker::Expose(r);
  CoinSpring::Expose(r);
  InhouseManager::Expose(r);
  MakingButtonFeel::Expose(r);
}
// The picture library must be filled before this runs, because each skill's icon is looked up in
// it and a missing one stops the load. The skills are loaded first, then checked, and the offers
// come last.
void LoadShop(Context& ctx) {
  LoadShopContent(ctx.Get<ShopContent>(), ctx.assetsDir);
  // A skill without its icon would show an empty slot and row; refuse it with the pictures known.
  const std::vector<Skill>& skills = ctx.Get<ShopContent>().skills;
  // The first bad skill ends the load; the index in the message, such as skills[3].sprite, points
  // to the entry to correct.
  for (size_t i = 0; i < skills.size(); ++i)
    if (!ctx.Get<PictureLibrary>().Find(skills[i].sprite))
      throw ContentError("content/skills.json", "skills[" + std::to_string(i) + "].sprite",
                         "no picture named \"" + skills[i].sprite + "\"");
  LoadInappContent(ctx.Get<InappContent>(), ctx.assetsDir);
}

namespace {

// The skill list shows a window of its rows; a player drags the row into view before pressing.
void ScrollSkillRowIntoView(GameHost& h, const std::string& rowName) {
  Scene& s = h.game().scene();
  GameObject* row = s.FindAny(rowName);
  if (!row || !row->parent()) return;
  // The scroll goes by the row's place among its siblings, not by the number in its name, so it
  // still finds the row if the list is ordered differently. A parent without a list view is left
  // as it is.
  if (auto* view = row->parent()->GetComponent<SkillListView>()) view->ScrollTo(row->GetSiblingIndex());
}

// Reads argument i as a skill number and throws when it is out of range, so callers can index the
// per-skill arrays with the result.
int SkillArg(const CommandArgs& x, size_t i) {
  const int n = x.Int(i);
  if (n < 0 || n >= kSkillCount) throw CommandError("skill numbers are 0 to " + std::to_string(kSkillCount - 1));
  return n;
}

// The upper bound is the number of cooldown entries in the game data, so the accepted range
// follows the data instead of a fixed constant.
int SlotArg(GameHost& h, const CommandArgs& x, size_t i) {
  const int n = x.Int(i);
  const int slots = static_cast<int>(DataManager::Instance(h.game().ctx())->skillCoolTime.size());
  if (n < 0 || n >= slots) throw CommandError("slot numbers are 0 to " + std::to_string(slots - 1));
  return n;
}

// The common reply of the skill commands. They call it after their button presses and merge it
// into the answer, so a script sees the state the press led to.
Json SlotsAndSkills(GameHost& h) {
  ShopManager& shop = ShopOf(h);
  const DataManager* dm = DataManager::Instance(h.game().ctx());
  Json slots = Json::array();
  for (size_t i = 0; i < dm->skillCoolTime.size(); ++i) {
    // A slot without a button or animator gives null here and is reported as not shaking.
    const Animator* anim = i < shop.skillList.size() && shop.skillList[i].skillButton
                               ? shop.skillList[i].skillButton->gameObject().GetComponent<Animator>()
                               : nullptr;
    // A negative skill number means the slot is empty, so it is never ready even though nothing is
    // cooling down. A filled slot is ready once its cooldown reaches 0.
    slots.push_back({{"skill", dm->equippedSkillNumber[i]},
                     {"coolTimeLeft", dm->skillCoolTime[i]},
                     {"ready", dm->equippedSkillNumber[i] >= 0 && !(dm->skillCoolTime[i] > 0.f)},
                     {"shaking", anim && anim->GetBool("Shake")}});
  }
  Json skills = Json::array();
  for (int s = 0; s < kSkillCount; ++s) {
    // The row is found through the parent of the skill's lock object and tells where the skill
    // stands in the list. It stays -1 when there is no such object or parent.
    int row = -1;
    if (static_cast<size_t>(s) < shop.skillUpgradeList.size())
      if (GameObject* lock = shop.skillUpgradeList[s].upgradeLockGameObject)
        if (GameObject* r = lock->parent()) row = r->GetSiblingIndex();
    // Level 0 already counts as learned; only a negative level means not learned.
    skills.push_back({{"level", dm->skillUpgradeLevel[s]},
                      {"learned", dm->skillUpgradeLevel[s] >= 0},
                      {"row", row},
                      {"coolTimeFactor", dm->skillCoolTimeUpgrade[s]}});
  }
  return Json{{"slots", slots},       {"skills", skills},
              {"demonLevel", dm->demonLevel}, {"equipState", shop.EquipState()},
              {"gold", ValueTraits<Money>::ToJson(dm->currentGold)}};
}

// Handles the demon and skill purchases. Buy lets only those two words through, so the else branch
// can take the word to be "skill".
Json BuySkillSide(GameHost& h, const CommandArgs& x) {
  const std::string& what = x[0];
  Json out;
  if (what == "demon") {
    x.Expect(1, 1, "buy demon");
    ScrollSkillRowIntoView(h, "DemonLevelRow");
    out = PressButton(h, "DemonLevelUpButton");
  } else {
    // The count is checked before the number is read, so a bare "buy skill" ends in a command
    // error and x[1] is not touched.
    x.Expect(2, 2, "buy skill N");
    const int n = SkillArg(x, 1);
    const std::string row = "SkillRow" + std::to_string(n);
    ScrollSkillRowIntoView(h, row);
    // The buy button is addressed through its row, because each skill row has a button of that
    // same name.
    out = PressButton(h, row + "/BuyButton");
  }
  // Read after the press, so levels and gold show the result. Keys of the same name in the press's
  // own answer are overwritten.
  out.update(SlotsAndSkills(h));
  return out;
}

constexpr const char* kBuyUsage = "buy making|upgrade N | buy demon | buy skill N";

// `buy making N` / `buy upgrade N`: presses the purchase button of row N of the
// production or character list as a pointer would, then tells the line's state.
Json BuyUpgradeLine(GameHost& h, const CommandArgs& x) {
  x.Expect(2, 2, kBuyUsage);
  ShopManager& shop = ShopOf(h);
  // One flag picks the widgets, the content lines and later the level array. They must stay
  // matched, since the same n indexes all three.
  const bool making = x[0] == "making";
  std::vector<ShopManager::UpgradeList>& rows = making ? shop.makingUpgradeList : shop.upgradeList;
  const std::vector<Upgrade*>& lines = making ? shop.makingUpgradePro : shop.upgradePro;
  const int n = x.Int(1);
  // The number must fit both tables, and its line must exist. With 5 rows and 4 lines the message
  // says 0 to 3.
  if (n < 0 || static_cast<size_t>(n) >= rows.size() || static_cast<size_t>(n) >= lines.size() || !lines[n])
    throw CommandError(std::string(making ? "production" : "character") + " rows are 0 to " +
                       std::to_string(static_cast<int>(std::min(rows.size(), lines.size())) - 1));
  const Button* button = rows[static_cast<size_t>(n)].purchaseButton;
  if (!button) throw CommandError("row " + std::to_string(n) + " has no purchase button");
  Json out = PressButton(h, button->gameObject().name);
  // From here on the values are read after the press, so level, price and balances are the ones
  // that hold once the click has been handled. A purchase that did not go through shows as an
  // unchanged level.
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
  // The size test comes first, so "buy" without a word falls through to the usage error and x[0]
  // is not read.
  if (x.size() >= 1 && (x[0] == "making" || x[0] == "upgrade")) return BuyUpgradeLine(h, x);
  if (x.size() >= 1 && (x[0] == "demon" || x[0] == "skill")) return BuySkillSide(h, x);
  throw CommandError(std::string("usage: ") + kBuyUsage);
}

}  // namespace

// Adds the folder's commands to the automation. The handlers capture nothing and look up the shop
// and the data through the host on each call, so they keep no pointers between commands.
void CommandsShop(Automation& a) {
  a.Add("buy", kBuyUsage, Buy);
  a.Add("equip", "equip SKILL SLOT", [](GameHost& h, const CommandArgs& x) {
    x.Expect(2, 2, "equip SKILL SLOT");
    const int skill = SkillArg(x, 0);
    // Both numbers are checked before the first press, so a bad slot cannot leave equip mode
    // started halfway.
    const int slot = SlotArg(h, x, 1);
    const std::string row = "SkillRow" + std::to_string(skill);
    ScrollSkillRowIntoView(h, row);
    Json out{{"equipButton", PressButton(h, row + "/EquipButton")}};
    // The second tap only means something once equip mode has started.
    if (ShopOf(h).EquipState()) out["slot"] = PressButton(h, "SkillSlot" + std::to_string(slot));
    out.update(SlotsAndSkills(h));
    return out;
  });
  a.Add("fire", "fire SLOT", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "fire SLOT");
    // The slot is pressed whether or not it is ready; the state merged in below tells what came of
    // it.
    Json out = PressButton(h, "SkillSlot" + std::to_string(SlotArg(h, x, 0)));
    out.update(SlotsAndSkills(h));
    return out;
  });
  a.Add("skills", "skills", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "skills");
    return SlotsAndSkills(h);
  });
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
    // Worked out again after the press, so it names the side really shown, which need not be the
    // one asked for.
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
      // Rows without a purchase button are left out, so the list can have gaps. That is why each
      // entry carries its own row number and should not be found by its position.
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
    // The list of opened targets exists only on the XDG desktop host. On another platform the cast
    // gives null and the reply holds an empty list.
    if (auto* xdg = dynamic_cast<XdgHostPlatform*>(&HostOf(h.game().ctx())))
      for (const std::string& u : xdg->opened) opened.push_back(u);
    return Json{{"rows", rows}, {"inhouseInstalled", paid}, {"opened", opened},
                {"gems", dm ? dm->currentGem : 0}, {"gold", dm ? dm->currentGold.ToString("0.###") : ""}};
  });
  a.Add("installed-apps", "installed-apps DIR", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "installed-apps DIR");
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as not a folder and
    // gives the same command error, where the other overload would throw a filesystem exception.
    if (!std::filesystem::is_directory(x[0], ec)) throw CommandError("no such folder: " + x[0]);
    auto* xdg = dynamic_cast<XdgHostPlatform*>(&HostOf(h.game().ctx()));
    if (!xdg) throw CommandError("the installed query is not the desktop one");
    // Replaces the whole list of folders; it does not add to it. The setting stays on the host
    // after the command, so a second call leaves only its own folder.
    xdg->applicationDirs = {x[0]};
    return Json{{"dirs", xdg->applicationDirs}};
  });
}

}  // namespace df
