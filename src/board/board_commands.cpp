// board_commands.cpp — helpers of the headless commands: the shop and a
// summary of the boards.
#include "board/board_commands.h"

#include "core/data_manager.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"

namespace df {

// Headless commands get the shop through a lookup that throws CommandError rather than returning
// null, so the summary can use the reference at once. The summary only reads state, pairing the
// stock and the per-board item counts with the limits the shop computes.
ShopManager& ShopOf(GameHost& h) {
  GameObject* o = h.game().scene().FindAny("ShopManager");
  ShopManager* s = o ? o->GetComponent<ShopManager>() : nullptr;
  if (!s) throw CommandError("the scene has no ShopManager");
  return *s;
}

Json BoardSummary(GameHost& h) {
  ShopManager& shop = ShopOf(h);
  DataManager* dm = DataManager::Instance(h.game().ctx());
  Json counts = Json::array();
  // The array position is the category number: 0 weapon, 1 shield, 2 potion.
  for (int n : dm->currentBeMadeItemNumber) counts.push_back(n);
  return Json{{"category", shop.itemCategory},
              {"stock", dm->currentMakableNumber},
              {"stockMax", shop.MakingMax()},
              {"counts", counts},
              {"countMax", shop.PossessMax()}};
}

}  // namespace df
