// board_commands.cpp — helpers of the headless commands: the shop, a pointer
// press on a named button, and a summary of the boards.
#include "board/board_commands.h"

#include "core/data_manager.h"
#include "engine/events.h"
#include "engine/ui.h"
#include "shop/shop_manager.h"

namespace df {

ShopManager& ShopOf(GameHost& h) {
  GameObject* o = h.game().scene().FindAny("ShopManager");
  ShopManager* s = o ? o->GetComponent<ShopManager>() : nullptr;
  if (!s) throw CommandError("the scene has no ShopManager");
  return *s;
}

Json PressButtonNamed(GameHost& h, const std::string& name) {
  Scene& s = h.game().scene();
  GameObject* o = s.Find(name);
  if (!o) {
    if (s.FindAny(name)) return Json{{"pressed", false}, {"reason", "hidden"}};
    throw CommandError("no scene object named " + name);
  }
  auto* b = o->GetComponent<Button>();
  if (!b) throw CommandError(name + " is not a button");
  if (!b->interactable) return Json{{"pressed", false}, {"reason", "not interactable"}};
  auto* rt = o->GetComponent<RectTransform>();
  const Vec2 c = rt ? rt->ScreenCenter(s.events().screenSize) : Vec2{};
  Graphic* top = rt ? s.events().HitTest(c) : nullptr;
  bool viaPointer = false;
  for (GameObject* t = top ? &top->gameObject() : nullptr; t; t = t->parent())
    if (t == o) viaPointer = true;
  if (viaPointer) {
    s.events().PointerDown(c);
    s.events().PointerUp(c);
  } else {
    b->Click();
  }
  RunFrames(h.game(), 1);
  return Json{{"pressed", true}};
}

Json BoardSummary(GameHost& h) {
  ShopManager& shop = ShopOf(h);
  DataManager* dm = DataManager::Instance(h.game().ctx());
  Json counts = Json::array();
  for (int n : dm->currentBeMadeItemNumber) counts.push_back(n);
  return Json{{"category", shop.itemCategory},
              {"stock", dm->currentMakableNumber},
              {"stockMax", shop.MakingMax()},
              {"counts", counts},
              {"countMax", shop.PossessMax()}};
}

}  // namespace df
