// subsystem.cpp — how the board folder joins the game: its registrations,
// its content and its automation commands (items, produce, category,
// merge-pair, automerge).
#include <algorithm>

#include "board/board_commands.h"
#include "board/items.h"
#include "core/data_manager.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "shop/shop_manager.h"

namespace df {

void ExposeBoard(Registry& r) { Items::Expose(r); }
void LoadBoard(Context& /*ctx*/) {}

namespace {

int CategoryArg(const CommandArgs& x, size_t i) {
  const int c = x.Int(i);
  if (c < 0 || c > 2) throw CommandError("category must be 0 (weapon), 1 (shield) or 2 (potion)");
  return c;
}

Json ItemJson(const Items& it) {
  const GameObject& o = it.gameObject();
  const Text* badge = it.levelBadge();
  const bool badgeShown = badge && badge->gameObject().activeSelf();
  const Vec2 p = o.position();
  return Json{{"category", it.categoryNumber},
              {"level", it.itemLevel},
              {"badge", badgeShown ? badge->text : ""},
              {"pos", {p.x, p.y}},
              {"shown", o.activeInHierarchy()}};
}

// Every item lying on the boards, shown or not, board by board in sibling order.
std::vector<Items*> BoardItems(ShopManager& shop, int category) {
  std::vector<Items*> out;
  for (size_t c = 0; c < shop.makingPanels.size(); ++c) {
    if (category >= 0 && static_cast<int>(c) != category) continue;
    GameObject* board = shop.makingPanels[c];
    if (!board) continue;
    for (const auto& child : board->children())
      if (!child->destroyed() && child->tag == "Item")
        if (Items* it = child->GetComponent<Items>()) out.push_back(it);
  }
  return out;
}

void WaitForSettledItems(GameHost& h, ShopManager& shop) {
  for (int i = 0; i < 600 && shop.ItemsInMotion() > 0; ++i) RunFrames(h.game(), 1);
}

Json MergePair(GameHost& h, const CommandArgs& x) {
  x.Expect(2, 2, "merge-pair CATEGORY LEVEL");
  const int category = CategoryArg(x, 0);
  const int level = x.Int(1);
  ShopManager& shop = ShopOf(h);
  if (shop.itemCategory != category) throw CommandError("board " + std::to_string(category) + " is not shown");
  WaitForSettledItems(h, shop);
  std::vector<Items*> pair;
  for (Items* it : BoardItems(shop, category))
    if (it->itemLevel == level && it->gameObject().activeInHierarchy() && pair.size() < 2) pair.push_back(it);
  if (pair.size() < 2) throw CommandError("fewer than two items of level " + std::to_string(level) + " on the board");
  Scene& s = h.game().scene();
  EventSystem& ev = s.events();
  GameObject& moved = pair[0]->gameObject();
  const Vec2 toWorld = pair[1]->gameObject().position();
  // On top, so the press lands on this item and not on a neighbour lying over it.
  moved.SetAsLastSibling();
  const Vec2 from = ev.WorldToScreen(moved.position());
  const Vec2 to = ev.WorldToScreen(toWorld);
  const int before = DataManager::Instance(h.game().ctx())->currentBeMadeItemNumber[static_cast<size_t>(category)];
  ev.PointerDown(from);
  RunFrames(h.game(), 1);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    ev.PointerMove(Lerp(from, to, static_cast<float>(i) / kSteps));
    RunFrames(h.game(), 1);
  }
  ev.PointerUp(to);
  RunFrames(h.game(), 1);
  const int after = DataManager::Instance(h.game().ctx())->currentBeMadeItemNumber[static_cast<size_t>(category)];
  Json out = BoardSummary(h);
  out["merged"] = after == before - 1;
  return out;
}

}  // namespace

void CommandsBoard(Automation& a) {
  a.Add("items", "items [CATEGORY]", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 1, "items [CATEGORY]");
    const int category = x.size() ? CategoryArg(x, 0) : -1;
    Json list = Json::array();
    for (Items* it : BoardItems(ShopOf(h), category)) list.push_back(ItemJson(*it));
    return Json{{"items", list}};
  });
  a.Add("produce", "produce", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "produce");
    Json out = PressButton(h, "MakingButton");
    out.update(BoardSummary(h));
    return out;
  });
  a.Add("category", "category N", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "category N");
    static const char* const kTabs[3] = {"WeaponTab", "ShieldTab", "PotionTab"};
    Json out = PressButton(h, kTabs[CategoryArg(x, 0)]);
    out.update(BoardSummary(h));
    return out;
  });
  a.Add("merge-pair", "merge-pair CATEGORY LEVEL", MergePair);
  a.Add("put-item", "put-item CATEGORY LEVEL X Y", [](GameHost& h, const CommandArgs& x) {
    // A test aid: an item at an exact spot, counted as production counts it.
    x.Expect(4, 4, "put-item CATEGORY LEVEL X Y");
    const int category = CategoryArg(x, 0);
    const int level = x.Int(1);
    if (level < 0 || level >= kItemLevelSlots)
      throw CommandError("level must be 0.." + std::to_string(kItemLevelSlots - 1));
    ShopManager& shop = ShopOf(h);
    const Vec2 at{Clamp(x.Float(2), shop.minX, shop.maxX), Clamp(x.Float(3), shop.minY, shop.maxY)};
    Items* it = shop.CreateItem(category, level, at);
    if (!it) throw CommandError("the board cannot take items");
    DataManager* dm = DataManager::Instance(h.game().ctx());
    (*dm->LevelCounters(category))[static_cast<size_t>(level)] += 1;
    dm->currentBeMadeItemNumber[static_cast<size_t>(category)] += 1;
    shop.ChangeCurrentMakingPanelImageAndText();
    Json out = BoardSummary(h);
    out["item"] = ItemJson(*it);
    return out;
  });
  a.Add("automerge", "automerge", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "automerge");
    Json out = PressButton(h, "AutoMergeButton");
    DataManager* dm = DataManager::Instance(h.game().ctx());
    out["autoMergeTimer"] = dm->autoMergeTimer;
    out["currentAutoMergeCoolTime"] = dm->currentAutoMergeCoolTime;
    out["autoMerging"] = ShopManager::AutoMerging(h.game().ctx());
    return out;
  });
}

}  // namespace df
