// reward_panels.cpp — the two reward panels: the bonus chest's (gold or one
// gem, the game paused while it is open) and the offline gold's (the game
// runs behind it). Each offers a multiplied claim, granted at once through
// the bonus dispatch, and a plain one.
//
// A claim pays only while its panel is open: the panel closes on either
// button, so nothing can pay the same chest or the same absence twice, not
// even a second grant of the same bonus number.
#include <algorithm>
#include <climits>
#include <string>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "services/ads_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

constexpr int kChestBonus = 2;    // bonus number of the chest's multiplied claim
constexpr int kOfflineBonus = 3;  // bonus number of the offline gold's multiplied claim

void SetText(Text* t, std::string s) {
  if (t) t->text = std::move(s);
}
void SetText(const std::vector<Text*>& texts, size_t i, std::string s) {
  if (i < texts.size()) SetText(texts[i], std::move(s));
}

// "4배 받기" / "获取 x4", and "받기" / "获取".
void SetClaimLabels(const std::vector<Text*>& labels, int multiple, bool korean) {
  const std::string m = std::to_string(multiple);
  SetText(labels, 0, korean ? m + "배 받기" : "获取 x" + m);
  SetText(labels, 1, korean ? "받기" : "获取");
}

bool IsOpen(const GameObject* panel) { return panel && panel->activeSelf(); }

void AddGems(DataManager& dm, const Money& amount) {
  const MoneyToInt32 n = amount.ToInt32();
  if (!n.valid || n.value <= 0) return;
  dm.currentGem = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(dm.currentGem) + n.value));
}

}  // namespace

// ---- the chest panel ---------------------------------------------------------------

void OptionManager::ShowAdChestPanel() {
  if (!adChestPanel) return;
  // Open already: a second pause request would never be given back.
  if (IsOpen(adChestPanel)) return;
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleStopController();
  adChestPanel->SetActive(true);
  adChestRewardMulitpleNumber = ctx().random.Range(4, 9);
  rewardType = ctx().random.Value() > 0.5f ? 0 : 1;
  if (adChestRewardImage && static_cast<size_t>(rewardType) < adChestRewardSprites.size()) {
    adChestRewardImage->sprite = adChestRewardSprites[static_cast<size_t>(rewardType)];
  }
  rewardAmount = CalculateRewardAmount(rewardType);
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  SetText(adChestTitleText, korean ? "보물 발견!" : "宝藏!");
  SetText(adChestContentText, korean ? "당신의 박쥐가 보물을 발견했습니다!" : "蝙蝠发现了宝藏!");
  SetText(adChestAmountText, "+" + rewardAmount.ToString("0.###", true));
  SetClaimLabels(adChestButtonText, adChestRewardMulitpleNumber, korean);
}

Money OptionManager::CalculateRewardAmount(int type) {
  if (type == 0) {
    const Money base = gameManager ? gameManager->standardRewardGold : Money();
    return base * Money(120.0) * Money(static_cast<double>(ctx().random.Range(0.8f, 1.2f)));
  }
  if (type == 1) return Money(1.0);
  return Money();
}

void OptionManager::ClickAdChestAdsButton() {
  if (!IsOpen(adChestPanel)) return;
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  if (AdsManager* ads = AdsManager::Instance(ctx())) ads->ShowRewardAds(kChestBonus);
}

void OptionManager::SuccessAdChestAds() {
  if (!IsOpen(adChestPanel)) return;
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->SuccessSound();
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleRestoreController();
  adChestPanel->SetActive(false);
  if (DataManager* dm = DataManager::Instance(ctx())) {
    const Money paid = rewardAmount * Money(static_cast<double>(adChestRewardMulitpleNumber));
    if (rewardType == 1) AddGems(*dm, paid);
    else dm->currentGold = dm->currentGold + paid;
  }
  if (gameManager) gameManager->ResetText();
}

void OptionManager::ClickAdChestNormalButton() {
  if (!IsOpen(adChestPanel)) return;
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleRestoreController();
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->SuccessSound();
  adChestPanel->SetActive(false);
  if (DataManager* dm = DataManager::Instance(ctx())) {
    if (rewardType == 1) AddGems(*dm, rewardAmount);
    else dm->currentGold = dm->currentGold + rewardAmount;
  }
  if (gameManager) gameManager->ResetText();
}

// ---- the offline-gold panel ------------------------------------------------------------

void OptionManager::ShowInitGetGoldPanel(Money amount) {
  const DataManager* dm = DataManager::Instance(ctx());
  // During the tutorial the absence is not paid, now or later.
  if (!dm || dm->tutorialOrder <= 10) return;
  if (!initGetGoldPanel) return;
  initGetGoldPanel->SetActive(true);
  initGetGoldMultipleNumber = ctx().random.Range(3, 7);
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  SetText(initGetGoldTitleText, korean ? "오프라인 보상" : "离线奖励");
  SetText(initGetGoldContentText, korean ? "당신이 쉬는 동안\n몬스터로부터 획득한 골드 입니다!" : "离线时你得到了");
  SetText(initGetGoldAmountText, "+" + amount.ToString("0.##", true));
  SetClaimLabels(initGetGoldButtonText, initGetGoldMultipleNumber, korean);
}

void OptionManager::ClickInitGetGoldAdsButton() {
  if (!IsOpen(initGetGoldPanel)) return;
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  if (AdsManager* ads = AdsManager::Instance(ctx())) ads->ShowRewardAds(kOfflineBonus);
}

void OptionManager::SuccessInitGetGoldAds() {
  if (!IsOpen(initGetGoldPanel)) return;
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->SuccessSound();
  initGetGoldPanel->SetActive(false);
  if (DataManager* dm = DataManager::Instance(ctx()); dm && gameManager)
    dm->currentGold = dm->currentGold + gameManager->initGoldReward * Money(static_cast<double>(initGetGoldMultipleNumber));
  if (gameManager) gameManager->ResetText();
}

void OptionManager::ClickInitGetGoldNormalButton() {
  if (!IsOpen(initGetGoldPanel)) return;
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->SuccessSound();
  initGetGoldPanel->SetActive(false);
  if (DataManager* dm = DataManager::Instance(ctx()); dm && gameManager)
    dm->currentGold = dm->currentGold + gameManager->initGoldReward;
  if (gameManager) gameManager->ResetText();
}

}  // namespace df
