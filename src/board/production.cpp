// production.cpp — item production: the five production formulas, the time
// texts, the real-time production timer, the making button (speed-up,
// refusal, production), the glide onto the board, rebuilding the boards from
// the per-level counters and raising items to the minimum level.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/game_manager.h"
#include "board/items.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/scene/prefabs.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

// The whole part, toward zero, kept inside int for any float (a huge or
// broken upgrade amount must not become undefined behaviour).
int WholePart(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.f) return 2147483520;
  if (v <= -2147483520.f) return -2147483520;
  return static_cast<int>(v);
}

int ClampLevel(int level) { return std::clamp(level, 0, kItemLevelSlots - 1); }

}  // namespace

bool& ShopManager::AutoMerging(Context& ctx) { return ctx.Get<ShopStatics>().autoMerging; }
int ShopManager::ItemLastNumber(Context& ctx) { return ctx.Get<ShopStatics>().itemLastNumber; }

// ---- formulas --------------------------------------------------------------

static float LineAmount(const ShopManager& s, size_t line) {
  return line < s.makingUpgradePro.size() && s.makingUpgradePro[line] ? s.makingUpgradePro[line]->increaseAmount : 0.f;
}

float ShopManager::CalculateFinalMakingTime(int level) const {
  return basicMakingTime - LineAmount(*this, 0) * static_cast<float>(level);
}
int ShopManager::CalculateFinalMakingMaxNumber(int level) const {
  return basicMakingMaxNumber + WholePart(LineAmount(*this, 1) * static_cast<float>(level));
}
int ShopManager::CalculateFinalPossessMaxNumber(int level) const {
  return basicPossessMaxNumber + WholePart(LineAmount(*this, 2) * static_cast<float>(level));
}
int ShopManager::CalculateFinalMinimumItemProduceLevel(int level) const {
  return WholePart(LineAmount(*this, 3) * static_cast<float>(level));
}
float ShopManager::CalculateFinalAutoMakingItemTime(int level) const {
  return basicAutoMergeTime + LineAmount(*this, 4) * static_cast<float>(level);
}

float ShopManager::MakingTime() const {
  return CalculateFinalMakingTime(DataManager::Instance(ctx())->makingUpgradeLevel[0]);
}
int ShopManager::MakingMax() const {
  return CalculateFinalMakingMaxNumber(DataManager::Instance(ctx())->makingUpgradeLevel[1]);
}
int ShopManager::PossessMax() const {
  return CalculateFinalPossessMaxNumber(DataManager::Instance(ctx())->makingUpgradeLevel[2]);
}
int ShopManager::MinimumLevel() const {
  return CalculateFinalMinimumItemProduceLevel(DataManager::Instance(ctx())->makingUpgradeLevel[3]);
}

int ShopManager::ReturnMinutes(float time) { return WholePart(time) % 3600 / 60; }
int ShopManager::ReturnLeftSeconds(float time) { return WholePart(time) % 3600 % 60; }

// ---- texts and the ring ------------------------------------------------------

void ShopManager::SetCurrentMakableItemNumberText() {
  if (!currentMakableItemNumberText) return;
  currentMakableItemNumberText->text =
      std::to_string(DataManager::Instance(ctx())->currentMakableNumber) + "/" + std::to_string(MakingMax());
}

void ShopManager::SetCurrentMakableItemTimerImage() {
  if (!currentMakableItemTimerImage) return;
  const float t = MakingTime();
  currentMakableItemTimerImage->fillAmount =
      DataManager::Instance(ctx())->currentMakableNumber < MakingMax() && t > 0 ? (t - currentMakingTimeAmount) / t
                                                                                : 0.f;
}

void ShopManager::ChangeCurrentMakingPanelImageAndText() {
  DataManager* dm = DataManager::Instance(ctx());
  const std::string cmax = "/" + std::to_string(PossessMax());
  for (size_t i = 0; i < currentBeMadeItemNumberText.size() && i < 3; ++i)
    if (currentBeMadeItemNumberText[i])
      currentBeMadeItemNumberText[i]->text = std::to_string(dm->currentBeMadeItemNumber[i]) + cmax;
}

// ---- the production timer -------------------------------------------------------

Routine ShopManager::MakingItem() {
  for (;;) {
    // Real time: runs on behind pause panels and ignores double speed.
    co_await WaitRealSeconds{0.1f};
    DataManager* dm = DataManager::Instance(ctx());
    const int smax = MakingMax();
    if (dm->currentMakableNumber < smax) {
      currentMakingTimeAmount += 0.1f;  // a fixed step, however long the wait really took
      if (currentMakingTimeAmount >= MakingTime()) {
        currentMakingTimeAmount = 0;
        dm->currentMakableNumber = std::min(dm->currentMakableNumber + 1, smax);
        SetCurrentMakableItemNumberText();
      }
    } else {
      currentMakingTimeAmount = 0;
    }
    SetCurrentMakableItemTimerImage();
  }
}

// ---- the making button -------------------------------------------------------------

void ShopManager::ProduceItem(int categoryNumber) {
  // No such board (a bad argument, or a scene without it): nothing to make or count.
  if (categoryNumber < 0 || categoryNumber > 2 || static_cast<size_t>(categoryNumber) >= makingPanels.size() ||
      !makingPanels[categoryNumber])
    return;
  DataManager* dm = DataManager::Instance(ctx());
  SoundManager* sound = SoundManager::Instance(ctx());
  const int stock = dm->currentMakableNumber;
  const int smax = MakingMax();
  const bool full = dm->currentBeMadeItemNumber[static_cast<size_t>(categoryNumber)] >= PossessMax();

  if (stock <= 0 || (stock < smax && full)) {
    // Speed-up: a tap brings the next unit of stock one second closer.
    if (sound) sound->MakingButtonClickSound();
    if (makingButtonHammerAnimator) makingButtonHammerAnimator->SetTrigger("Earn");
    currentMakingTimeAmount += kSpeedUpTapSeconds;
    if (currentMakingTimeAmount >= MakingTime()) {
      currentMakingTimeAmount = 0;
      dm->currentMakableNumber = std::min(dm->currentMakableNumber + 1, smax);
      SetCurrentMakableItemNumberText();
    }
    SetCurrentMakableItemTimerImage();
    return;
  }
  if (full) {
    if (optionManager)
      optionManager->ShowInstruction(SaveAndLoad::LanguageNum(ctx()) == 1
                                         ? "아이템이 가득찼습니다. 보유 최대 개수를 늘려보세요!"
                                         : "库存满. 请升级 '库存上限'",
                                     true);
    if (sound) sound->ErrorSound();
    return;
  }

  AddSaturating(dm->totalMakingItemCount, 1);
  dm->currentMakableNumber -= 1;
  SetCurrentMakableItemNumberText();
  dm->currentBeMadeItemNumber[static_cast<size_t>(categoryNumber)] += 1;
  if (sound) sound->ProduceSound();
  ChangeCurrentMakingPanelImageAndText();
  dm->produceItemCountForAds += 1;

  // A minimum level past the last counter would have nowhere to be counted.
  const int level = ClampLevel(MinimumLevel());
  const Vec2 spawn = itemSpawnPos ? itemSpawnPos->position() : Vec2{};
  Items* item = CreateItem(categoryNumber, level, spawn);
  (*dm->LevelCounters(categoryNumber))[static_cast<size_t>(level)] += 1;
  if (item) StartCoroutine(MoveToCenterItem(item->gameObject().handle()));

  if (dm->tutorialOrder == 0) TutorialProduceEnd();
  if (!dm->reviewPanelOpen && dm->totalMakingItemCount > 100) {
    if (optionManager) optionManager->OpenReviewPanel();
    dm->reviewPanelOpen = true;
  }
}

// ---- items -----------------------------------------------------------------------------

Items* ShopManager::CreateItem(int category, int level, Vec2 world) {
  if (category < 0 || static_cast<size_t>(category) >= makingPanels.size() || !makingPanels[category]) return nullptr;
  GameObject* o = ctx().Get<PrefabLibrary>().Instantiate(scene(), itemTemplate, makingPanels[category], world);
  o->transform.localRotation = 0;
  o->transform.localScale = {1.f, 1.f};
  o->SetAsLastSibling();
  Items* item = o->GetComponent<Items>();
  if (!item) return nullptr;
  item->categoryNumber = category;
  item->itemLevel = level;
  SetItemLook(*item, level);
  return item;
}

void ShopManager::SetItemLook(Items& item, int level) {
  const int last = ItemLastNumber(ctx());
  if (Image* img = item.image()) {
    const ItemInfoManager* info = ItemInfoManager::Instance(ctx());
    if (const ItemInfo* e = info ? info->EntryFor(item.categoryNumber, std::min(level, last)) : nullptr)
      img->sprite = e->sprite;
    img->SetNativeSize();
  }
  if (Text* badge = item.levelBadge()) {
    badge->gameObject().SetActive(level > last);
    if (level > last) badge->text = "LV." + std::to_string(level - last);
  }
}

Routine ShopManager::MoveToCenterItem(ObjectHandle item) {
  const Vec2 dest{ctx().random.Range(minX, maxX), ctx().random.Range(minY + 1.f, maxY)};
  float t = 0;
  ++itemsInMotion_;
  // Eases in over about a second of game time; ends quietly if the item was merged away.
  while (t <= 1.f) {
    GameObject* o = item.Get();
    if (!o || o->destroyed()) break;
    o->SetPosition(Lerp(o->position(), dest, t));
    t += ctx().time.deltaTime;
    co_await NextFrame{};
  }
  --itemsInMotion_;
}

Routine ShopManager::InitMoveItemAtTheBeginning(ObjectHandle item) {
  ++itemsInMotion_;
  co_await NextFrame{};
  if (GameObject* o = item.Get(); o && !o->destroyed())
    o->SetPosition({ctx().random.Range(minX, maxX), ctx().random.Range(minY + 1.f, maxY)});
  --itemsInMotion_;
}

void ShopManager::InitCurrentBeMadeItemsOnTheBoard() {
  DataManager* dm = DataManager::Instance(ctx());
  const Vec2 spawn = itemSpawnPos ? itemSpawnPos->position() : Vec2{};
  // The counters are the only record of the board; they are trusted as stored.
  // Items already lying there (made by input that came before the first frame)
  // are part of what the counters count, so only the missing ones are made.
  for (int c = 0; c < 3; ++c) {
    const auto& counters = *dm->LevelCounters(c);
    std::array<int, kItemLevelSlots> present{};
    if (static_cast<size_t>(c) < makingPanels.size() && makingPanels[c])
      for (const auto& child : makingPanels[c]->children())
        if (Items* it = child->destroyed() ? nullptr : child->GetComponent<Items>())
          if (it->itemLevel >= 0 && it->itemLevel < kItemLevelSlots) ++present[static_cast<size_t>(it->itemLevel)];
    for (int i = 0; i < kItemLevelSlots; ++i)
      for (int k = present[static_cast<size_t>(i)]; k < counters[static_cast<size_t>(i)]; ++k)
        if (Items* item = CreateItem(c, i, spawn))
          StartCoroutine(InitMoveItemAtTheBeginning(item->gameObject().handle()));
  }
}

void ShopManager::CheckMinimumItemLevelIsHigherThanProducingItems() {
  DataManager* dm = DataManager::Instance(ctx());
  const int lmin = ClampLevel(MinimumLevel());
  // Only shown objects are found by tag: show every board for the search.
  for (GameObject* p : makingPanels)
    if (p) p->SetActive(true);
  for (GameObject* o : scene().FindGameObjectsWithTag("Item")) {
    Items* item = o->GetComponent<Items>();
    if (!item || item->itemLevel >= lmin) continue;
    auto* counters = dm->LevelCounters(item->categoryNumber);
    if (!counters) continue;
    (*counters)[static_cast<size_t>(ClampLevel(item->itemLevel))] -= 1;
    item->itemLevel = lmin;
    SetItemLook(*item, lmin);
    (*counters)[static_cast<size_t>(lmin)] += 1;
  }
  for (GameObject* p : makingPanels)
    if (p) p->SetActive(false);
  // Called from the upgrade side, where no board shows; a making side keeps its board.
  if (itemCategory >= 0 && static_cast<size_t>(itemCategory) < makingPanels.size() && makingPanels[itemCategory])
    makingPanels[itemCategory]->SetActive(true);
  if (gameManager) {
    gameManager->SetAbilities();
    gameManager->ResetText();
  }
}

}  // namespace df
