// achievements.cpp — the achievement panel's rows, their progress from the
// state record's counters, the gem claims one step per press, the rising
// payment, and the alert markers on the option button and its menu entry.
#include <algorithm>
#include <cstdint>

#include "battle/game_manager.h"
#include "content/content_reader.h"
#include "core/data_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/scene/prefabs.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "progression/achievement_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {


// The wording of one row's title, cut in two so the goal number can be set between head and tail.
// The colour tag opens in the head and closes in the tail, so the two halves of a language must be
// edited together.
struct Title {
  const char* koreanHead;
  const char* koreanTail;
  const char* otherHead;
  const char* otherTail;
};

// Indexed by achievement number, the same index used by the content rows, the saved claim counts
// and the switch in CalculateCurrentProgress. Reordering entries here alone would put titles on
// the wrong counters.
constexpr Title kTitles[AchievementContent::kCount] = {
    {"무기 <color=#a52a2aff> ", "</color> 단계 달성", "得到等级<color=#a52a2aff>", "</color>剑"},
    {"방패 <color=#a52a2aff> ", "</color> 단계 달성", "得到等级<color=#a52a2aff>", "</color>盾"},
    {"포션 <color=#a52a2aff> ", "</color> 단계 달성", "得到等级<color=#a52a2aff>", "</color>药水"},
    {"<color=#a52a2aff>", "</color> 스테이지 클리어", "关卡<color=#a52a2aff>", "</color>完成"},
    {"몬스터 <color=#a52a2aff>", "</color> 마리 처치", "杀死<color=#a52a2aff>", "</color>怪物"},
    {"스킬 <color=#a52a2aff>", "</color> 회 사용", "技能释放<color=#a52a2aff>", "</color>次"},
    {"아이템 <color=#a52a2aff>", "</color> 개 제작", "制作<color=#a52a2aff>", "</color>物品"},
    {"마왕 LV. <color=#a52a2aff>", "</color> 달성", "魔王等级达到<color=#a52a2aff>", "</color>"},
};

// Returns null both when the row has no such descendant and when the descendant lacks the
// component. The drawing methods test each pointer, so a row prefab may leave parts out.
template <class T>
T* Part(GameObject* row, const char* name) {
  GameObject* o = GameManager::FindDescendentTransform(row, name);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void LoadAchievementContent(Context& ctx) {
  const std::string file = "content/achievements.json";
  const nlohmann::json doc = ContentReader::LoadFile(ctx.assetsDir, file);
  const ContentReader rows = ContentReader(doc, file).Field("achievements");
  rows.ArraySize(AchievementContent::kCount);
  AchievementContent& c = ctx.Get<AchievementContent>();
  for (size_t i = 0; i < AchievementContent::kCount; ++i) {
    const ContentReader row = rows.At(i);
    // The lower bound of 1 matters: with a step of 0, a row at zero progress would already count
    // as claimable, and a claim would not use up any progress.
    c.needProgress[i] = row.Int("needProgress", 1, 1000000000);
    c.basicRewardGemAmount[i] = row.Int("basicRewardGemAmount", 0, 1000000);
    c.increaseRewardGemAmount[i] = row.Int("increaseRewardGemAmount", 0, 1000000);
  }
}

// Copies the content, then builds the rows and markers, so the content must be loaded and
// rowParent, alertIconHosts and the prefab names set before this runs. Nothing is drawn into the
// rows until Start.
void AchievementManager::Awake() {
  if (GameObject* o = scene().FindAny("GameManager")) gameManager = o->GetComponent<GameManager>();
  const AchievementContent& c = ctx().Get<AchievementContent>();
  needProgress = c.needProgress;
  basicRewardGemAmount = c.basicRewardGemAmount;
  increaseRewardGemAmount = c.increaseRewardGemAmount;

  PrefabLibrary& lib = ctx().Get<PrefabLibrary>();
  if (rowParent && lib.Has(rowPrefab)) {
    for (int i = 0; i < kCount; ++i) {
      GameObject* row = lib.Instantiate(scene(), rowPrefab, rowParent);
      // Rows not built keep null parts in achievementList, which the drawing methods skip.
      if (!row) break;
      row->name = "AchievementRow" + std::to_string(i);
      // Centres the column on the parent's anchor: with 8 rows at spacing 100, row 0 sits at y =
      // 350 and row 7 at y = -350.
      if (auto* r = row->GetComponent<RectTransform>())
        r->anchoredPosition = {0.f, (kCount - 1) * rowSpacing / 2.f - static_cast<float>(i) * rowSpacing};
      AchievementList& l = achievementList[static_cast<size_t>(i)];
      l.titleText = Part<Text>(row, "TitleText");
      l.getGemText = Part<Text>(row, "GetGemText");
      l.progressImage = Part<Image>(row, "ProgressFill");
      l.progressText = Part<Text>(row, "ProgressText");
      l.getGemButton = Part<Button>(row, "GetGemButton");
      l.gemImage = Part<Image>(row, "GemImage");
      // The index is captured by value, so each button claims its own row after the loop has
      // ended.
      if (l.getGemButton) l.getGemButton->onClick.push_back([this, i] { GetReward(i); });
      if (i == 7) demonLevelupAchievement = row;
    }
  }
  if (lib.Has(alertIconPrefab))
    for (GameObject* host : alertIconHosts)
      if (host) {
        GameObject* icon = lib.Instantiate(scene(), alertIconPrefab, host);
        if (!icon) break;
        // Starts hidden to agree with rewardAvailable being false. Only non-null icons enter the
        // list, which is why later loops use them without a test.
        icon->SetActive(false);
        alertIcon.push_back(icon);
      }
}

void AchievementManager::Start() {
  SetAchievements();
  HideFinishedDemonRow();
  StartCoroutine(CheckAchievementRewardAvailableEverySeconds());
}

// Only ever hides, so it can be called repeatedly. It runs at start for a save whose last claim is
// already made, and after each claim.
void AchievementManager::HideFinishedDemonRow() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (dm && dm->achievements[7] >= demonAchievementMaxLevel && demonLevelupAchievement)
    demonLevelupAchievement->SetActive(false);
}

// Progress and payment are computed first because the two drawing steps read those arrays.
void AchievementManager::SetAchievements() {
  for (int i = 0; i < kCount; ++i) CalculateCurrentProgress(i);
  CalculateRewardGemAmount();
  SetProgress();
  SetAchievementTexts();
}

// Subtracts what earlier claims have used up from the row's counter. With a step of 100, 2 claims
// and 350 kills, row 4 has 350 - 200 = 150 left, enough for another claim. Without a DataManager
// the previous value stays.
void AchievementManager::CalculateCurrentProgress(int i) {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm || i < 0 || i >= kCount) return;
  const size_t u = static_cast<size_t>(i);
  const long long k = dm->achievements[u];
  const long long n = needProgress[u];
  long long p = 0;
  switch (i) {
    // Equipment rows give up one item number per claim rather than one step.
    case 0: case 1: case 2: p = dm->currentEquippedItemNumber[u] - k; break;
    case 3: p = dm->farthestStage - k * n; break;
    case 4: p = dm->currentKillMonsterCount - k * n; break;
    case 5: p = dm->currentUseSkillCount - k * n; break;
    case 6: p = dm->totalMakingItemCount - k * n; break;
    // Level 1 counts as no progress.
    case 7: p = dm->demonLevel - 1 - k * n; break;
  }
  // The arithmetic is done in 64 bits and clamped before narrowing. Negative results are kept.
  currentProgress[u] = static_cast<int>(std::clamp<long long>(p, INT32_MIN, INT32_MAX));
}

// The payment rises linearly with claims made: a base of 10 and an increase of 5 pay 10 + 5 * 3 =
// 25 after three claims. Without a DataManager the base amount is shown.
void AchievementManager::CalculateRewardGemAmount() {
  const DataManager* dm = DataManager::Instance(ctx());
  for (size_t i = 0; i < kCount; ++i) {
    const long long gems = basicRewardGemAmount[i] + static_cast<long long>(increaseRewardGemAmount[i]) *
                                                         (dm ? dm->achievements[i] : 0);
    finalRewardGemAmount[i] = static_cast<int>(std::clamp<long long>(gems, 0, INT32_MAX));
  }
}

// The bar is held between empty and full, while the text shows the raw figure, so unclaimed
// surplus can read 150/100.
void AchievementManager::SetProgress() {
  for (size_t i = 0; i < kCount; ++i) {
    const AchievementList& l = achievementList[i];
    if (l.progressImage)
      l.progressImage->fillAmount =
          std::clamp(static_cast<float>(currentProgress[i]) / static_cast<float>(std::max(1, needProgress[i])), 0.f, 1.f);
    if (l.progressText) l.progressText->text = std::to_string(currentProgress[i]) + "/" + std::to_string(needProgress[i]);
  }
}

void AchievementManager::SetAchievementTexts() {
  const DataManager* dm = DataManager::Instance(ctx());
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  for (size_t i = 0; i < kCount; ++i) {
    const long long k = dm ? dm->achievements[i] : 0;
    const long long n = needProgress[i];
    // Rows 0 to 2, 3 and 7 name a goal that climbs with the claims; rows 4 to 6 name the fixed
    // step. With a step of 50 and 2 claims, row 3 shows 150, while row 4 would still show 50.
    const long long number = i <= 2 ? n * (k + 1) + 1 : (i == 3 || i == 7) ? (k + 1) * n : n;
    const Title& t = kTitles[i];
    const AchievementList& l = achievementList[i];
    if (l.titleText)
      l.titleText->text = std::string(korean ? t.koreanHead : t.otherHead) + std::to_string(number) +
                          (korean ? t.koreanTail : t.otherTail);
    const std::string gems = std::to_string(finalRewardGemAmount[i]);
    if (l.getGemText) l.getGemText->text = korean ? gems + " 받기" : "获取" + gems;
    const bool claimable = currentProgress[i] >= needProgress[i];
    if (l.getGemButton) l.getGemButton->interactable = claimable;
    if (l.gemImage) l.gemImage->color = claimable ? Color{1.f, 1.f, 1.f, 1.f} : disableColor;
  }
}

// Lights the markers at the first claimable row and then does nothing until ClearRewardAlert
// resets the flag. It refreshes currentProgress on the way but redraws no row.
void AchievementManager::CheckAchievementRewardAvailable() {
  if (rewardAvailable) return;
  const DataManager* dm = DataManager::Instance(ctx());
  for (int i = 0; i < kCount; ++i) {
    CalculateCurrentProgress(i);
    if (currentProgress[static_cast<size_t>(i)] >= needProgress[static_cast<size_t>(i)]) {
      // The demon row is gone after its last claim; its counter lights nothing any more.
      if (i == 7 && dm && dm->achievements[7] >= demonAchievementMaxLevel) continue;
      for (GameObject* icon : alertIcon) icon->SetActive(true);
      rewardAvailable = true;
      return;
    }
  }
}

// Checks once immediately, then after each second of game time, so a paused game delays the next
// check.
Routine AchievementManager::CheckAchievementRewardAvailableEverySeconds() {
  for (;;) {
    CheckAchievementRewardAvailable();
    co_await WaitSeconds{1.f};
  }
}

void AchievementManager::ClearRewardAlert() {
  // Without this reset the periodic check would keep returning early and never light the markers
  // again.
  rewardAvailable = false;
  for (GameObject* icon : alertIcon) icon->SetActive(false);
}

// Takes one step per press; surplus stays for the next. With a step of 100 and 250 progress, a
// press leaves 150 and the button remains active.
void AchievementManager::GetReward(int number) {
  if (number < 0 || number >= kCount) return;
  const size_t u = static_cast<size_t>(number);
  DataManager* dm = DataManager::Instance(ctx());
  // Recomputed because the counters may have moved since the row was drawn.
  CalculateCurrentProgress(number);
  if (!dm || currentProgress[u] < needProgress[u]) return;
  if (number == 7 && dm->achievements[7] >= demonAchievementMaxLevel) return;
  // Paid before the claim count rises, so the player gets the amount the button showed; the
  // recalculation below then sets the next, larger payment.
  dm->currentGem = SaturatingAdd(dm->currentGem, finalRewardGemAmount[u]);
  if (gameManager) gameManager->ResetText();
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->SuccessSound();
  currentProgress[u] -= needProgress[u];
  dm->achievements[u] = SaturatingAdd(dm->achievements[u], 1);
  CalculateCurrentProgress(number);
  CalculateRewardGemAmount();
  SetProgress();
  SetAchievementTexts();
  HideFinishedDemonRow();
}

// The periodic check is registered through a lambda because a routine has to be handed to
// StartCoroutine to run. Each such call adds another loop beside the one begun in Start.
void AchievementManager::Expose(Registry& r) {
  using A = AchievementManager;
  r.Component<A>(kTypeName)
      .Field("gameManager", &A::gameManager)
      .Field("currentProgress", &A::currentProgress)
      .Field("needProgress", &A::needProgress)
      .Field("finalRewardGemAmount", &A::finalRewardGemAmount)
      .Field("basicRewardGemAmount", &A::basicRewardGemAmount)
      .Field("increaseRewardGemAmount", &A::increaseRewardGemAmount)
      .Field("disableColor", &A::disableColor)
      .Field("alertIcon", &A::alertIcon)
      .Field("alertIconHosts", &A::alertIconHosts)
      .Field("alertIconPrefab", &A::alertIconPrefab)
      .Field("rowPrefab", &A::rowPrefab)
      .Field("rowParent", &A::rowParent)
      .Field("rowSpacing", &A::rowSpacing)
      .Field("demonLevelupAchievement", &A::demonLevelupAchievement)
      .Field("rewardAvailable", &A::rewardAvailable)
      .Op("SetAchievements", &A::SetAchievements)
      .Op("CalculateCurrentProgress", &A::CalculateCurrentProgress)
      .Op("CalculateRewardGemAmount", &A::CalculateRewardGemAmount)
      .Op("SetProgress", &A::SetProgress)
      .Op("SetAchievementTexts", &A::SetAchievementTexts)
      .Op("CheckAchievementRewardAvailable", &A::CheckAchievementRewardAvailable)
      .OpFn("CheckAchievementRewardAvailableEverySeconds",
            [](A& a) { a.StartCoroutine(a.CheckAchievementRewardAvailableEverySeconds()); })
      .Op("GetReward", &A::GetReward)
      .Op("ClearRewardAlert", &A::ClearRewardAlert);
}

}  // namespace df
