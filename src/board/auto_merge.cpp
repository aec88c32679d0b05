// auto_merge.cpp — the auto-merge button: its duration on real seconds that
// stop while paused, its recharge on half real seconds that do not, and the
// scan that pulls one pair of the shown board together every half second.
#include <cstdio>

#include "board/items.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

std::string ShopManager::TimeText(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", ReturnMinutes(seconds), ReturnLeftSeconds(seconds));
  return buf;
}

void ShopManager::ShowAutoMergeTime(float seconds) {
  if (autoMergeTimeText) autoMergeTimeText->text = TimeText(seconds);
}

void ShopManager::SetAutoMergeButton() {
  if (autoMergeButton) autoMergeButton->SetActive(DataManager::Instance(ctx())->tutorialOrder > 10);
}

void ShopManager::ActivateAutoMerge() {
  DataManager* dm = DataManager::Instance(ctx());
  SoundManager* sound = SoundManager::Instance(ctx());
  if (dm->autoMergeTimer > 0) return;
  if (dm->currentAutoMergeCoolTime > 0) {
    if (sound) sound->ClickSound();
    if (optionManager) optionManager->ShowAutoMergeReloadPanel();
    return;
  }
  dm->autoMergeTimer = CalculateFinalAutoMakingItemTime(dm->makingUpgradeLevel[4]);
  dm->currentAutoMergeCoolTime = autoMergeCoolTime;
  StartAutoMergeRoutines(true);
}

void ShopManager::InitActivateAutoMerge() {
  if (DataManager::Instance(ctx())->autoMergeTimer > 0) StartAutoMergeRoutines(false);
}

void ShopManager::StartAutoMergeRoutines(bool activateSound) {
  autoMergeCoolTimeLeftOnly = false;
  if (autoMergeTimeText) {
    autoMergeTimeText->gameObject().SetActive(true);
    autoMergeTimeText->color = autoMergeColor;
  }
  ShowAutoMergeTime(DataManager::Instance(ctx())->autoMergeTimer);
  if (autoMergeButtonAnimator) autoMergeButtonAnimator->SetBool("Activate", true);
  // Before the routines: the scan's first step runs at once and may already merge.
  if (activateSound)
    if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ActivateSound();
  // A resume while the routines still run replaces them: one countdown each.
  for (uint32_t id : {autoMergeTimerRoutine_, autoMergeCoolRoutine_, autoMergeScanRoutine_})
    if (id) StopCoroutine(id);
  if (AutoMerging(ctx())) AutoMerging(ctx()) = false;  // a stopped scan may have been mid-pull
  autoMergeTimerRoutine_ = StartCoroutine(AutoMergeTimer());
  autoMergeCoolRoutine_ = StartCoroutine(AutoMergeCoolTimer());
  autoMergeScanRoutine_ = StartCoroutine(ActiveAutoMerge());
}

void ShopManager::StartCorAutoMergeCoolTimer() {
  if (autoMergeCoolRoutine_) StopCoroutine(autoMergeCoolRoutine_);
  autoMergeCoolRoutine_ = StartCoroutine(AutoMergeCoolTimer());
}

Routine ShopManager::AutoMergeTimer() {
  DataManager* dm = DataManager::Instance(ctx());
  while (dm->autoMergeTimer > 0) {
    co_await WaitRealSeconds{1.f};
    // Paused time does not count; double speed does not make it faster.
    if (ctx().time.timeScale != 0) {
      dm->autoMergeTimer -= 1.f;
      ShowAutoMergeTime(dm->autoMergeTimer);
    }
  }
  autoMergeCoolTimeLeftOnly = true;
  if (autoMergeTimeText) autoMergeTimeText->color = Color{1, 1, 1, 1};
  if (autoMergeButtonAnimator) autoMergeButtonAnimator->SetBool("Activate", false);
  if (autoMergeCooltimeImage) autoMergeCooltimeImage->fillAmount = dm->currentAutoMergeCoolTime / autoMergeCoolTime;
  ShowAutoMergeTime(dm->currentAutoMergeCoolTime);
  autoMergeTimerRoutine_ = 0;
}

Routine ShopManager::AutoMergeCoolTimer() {
  DataManager* dm = DataManager::Instance(ctx());
  for (;;) {
    co_await WaitRealSeconds{0.5f};
    if (dm->currentAutoMergeCoolTime <= 0) {
      if (autoMergeCooltimeImage) autoMergeCooltimeImage->fillAmount = 0;
      if (autoMergeTimeText) autoMergeTimeText->gameObject().SetActive(false);
      autoMergeCoolRoutine_ = 0;
      co_return;
    }
    // Counts on behind pauses and during the run itself.
    dm->currentAutoMergeCoolTime -= 0.5f;
    if (autoMergeCoolTimeLeftOnly) {
      if (autoMergeCooltimeImage) autoMergeCooltimeImage->fillAmount = dm->currentAutoMergeCoolTime / autoMergeCoolTime;
      ShowAutoMergeTime(dm->currentAutoMergeCoolTime);
    }
  }
}

Routine ShopManager::ActiveAutoMerge() {
  DataManager* dm = DataManager::Instance(ctx());
  for (;;) {
    if (dm->autoMergeTimer <= 0) break;
    mergeFlag = false;
    // Only shown objects are found: the shown board's items, or none on the upgrade side.
    const std::vector<GameObject*> found = scene().FindGameObjectsWithTag("Item");
    Items* a = nullptr;
    Items* b = nullptr;
    for (size_t i = 0; i < found.size() && !a; ++i) {
      Items* x = found[i]->GetComponent<Items>();
      if (!x || !CanMergeLevel(x->itemLevel)) continue;
      for (size_t j = i + 1; j < found.size(); ++j) {
        Items* y = found[j]->GetComponent<Items>();
        if (y && y->itemLevel == x->itemLevel && y->categoryNumber == x->categoryNumber) {
          a = x;
          b = y;
          break;
        }
      }
    }
    if (a) {
      const ObjectHandle ha = a->gameObject().handle(), hb = b->gameObject().handle();
      const Vec2 point = (a->gameObject().position() + b->gameObject().position()) * 0.5f;
      AutoMerging(ctx()) = true;
      float f = 0;
      // A quarter of a second of game time; freezes while the game is paused.
      for (;;) {
        GameObject* oa = ha.Get();
        GameObject* ob = hb.Get();
        if (!oa || !ob || oa->destroyed() || ob->destroyed()) break;
        if ((oa->position() - ob->position()).Length() < 1e-5f) {
          Merge(oa->GetComponent<Items>(), ob->GetComponent<Items>());
          mergeFlag = true;
          break;
        }
        const float t = f < 1.f ? f : 1.f;
        // At the end both land on the point exactly; rounding must not keep them a hair apart.
        oa->SetPosition(t >= 1.f ? point : Lerp(oa->position(), point, t));
        ob->SetPosition(t >= 1.f ? point : Lerp(ob->position(), point, t));
        f += 4.f * ctx().time.deltaTime;
        co_await NextFrame{};
      }
      AutoMerging(ctx()) = false;
    }
    co_await WaitSeconds{0.5f};
  }
  autoMergeScanRoutine_ = 0;
}

}  // namespace df
