// option_manager.cpp — the option manager's creation (its references by
// scene-object name) and its description for automation and scene data.
#include "ui/option_manager.h"

#include "battle/game_manager.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "ui/ui_statics.h"

namespace df {

// Ties the component to its scene and publishes it to the registry. Awake looks up the shop, game
// and achievement objects, then hangs click handlers on buttons found by name; an object or button
// that is not there is skipped, so a scene may hold only part of the panels. The two Bind calls at
// its end do the same for the cloud panel and the option screens, and Start later writes through
// the references they leave behind. Expose is static and deals in member pointers, so it needs no
// instance.
void OptionManager::Awake() {
  // The field changes only when an object of this name exists; then the lookup's result replaces
  // the old value, even when it is null.
  if (GameObject* o = scene().Find("ShopManager")) shopManager = o->GetComponent<ShopManager>();
  if (GameObject* o = scene().Find("GameManager")) gameManager = o->GetComponent<GameManager>();
  // Assigned without a test, so a scene that lacks the object leaves this null.
  achievementManager = scene().Find("AchievementManager");
  // Handlers are appended to onClick, never swapped in. Running Awake twice would therefore make
  // one press call its method twice.
  auto bind = [this](const char* name, std::function<void()> fn) {
    if (GameObject* o = scene().FindAny(name))
      if (auto* b = o->GetComponent<Button>()) b->onClick.push_back(std::move(fn));
  };
  // The handlers hold a bare `this` and nothing here removes them, so the component has to live as
  // long as these buttons can be pressed.
  bind("AutoMergeReloadYesButton", [this] { ClickAutoMergeReloadYesButton(); });
  bind("AutoMergeReloadNoButton", [this] { ClickAutoMergeReloadNoButton(); });
  bind("AdChestAdsButton", [this] { ClickAdChestAdsButton(); });
  bind("AdChestNormalButton", [this] { ClickAdChestNormalButton(); });
  bind("InitGetGoldAdsButton", [this] { ClickInitGetGoldAdsButton(); });
  bind("InitGetGoldNormalButton", [this] { ClickInitGetGoldNormalButton(); });
  // A toggle shows a double binding at once: two handlers would take the switch from false to true
  // and back to false in one press.
  bind("DoubleSpeedButton", [this] { ClickDoubleSpeed(); });
  BindCloudPanel();
  // Has to be done before Start, which writes the menu labels and slider positions through the
  // references filled here.
  BindShellButtons();
}

void OptionManager::Expose(Registry& r) {
  // The strings are the names used from outside, so renaming one breaks whatever refers to it.
  // SetDoubleSpeed sets only the flag; ClickDoubleSpeed also changes the time scale and icon. The
  // countdown goes through OpFn because calling it merely makes a Routine, which StartCoroutine
  // must then run.
  r.Component<OptionManager>("OptionManager")
      .Field("shopManager", &OptionManager::shopManager)
      .Field("gameManager", &OptionManager::gameManager)
      .Field("achievementManager", &OptionManager::achievementManager)
      .Field("highlightedColor", &OptionManager::highlightedColor)
      .Field("instruction", &OptionManager::instruction)
      .Field("instructionText", &OptionManager::instructionText)
      .Field("instructionAnimator", &OptionManager::instructionAnimator)
      .Field("instructionHoldTime", &OptionManager::instructionHoldTime)
      .Field("instructionFadeTime", &OptionManager::instructionFadeTime)
      .Field("autoMergePrice", &OptionManager::autoMergePrice)
      .Field("autoMergeReloadPanel", &OptionManager::autoMergeReloadPanel)
      .Field("autoMergeReloadTitleText", &OptionManager::autoMergeReloadTitleText)
      .Field("autoMergeReloadContentText", &OptionManager::autoMergeReloadContentText)
      .Field("autoMergeReloadButtonText", &OptionManager::autoMergeReloadButtonText)
      .Op("ShowInstruction", &OptionManager::ShowInstruction)
      .Op("HideInstruction", &OptionManager::HideInstruction)
      .Op("ShowAutoMergeReloadPanel", &OptionManager::ShowAutoMergeReloadPanel)
      .Op("ClickAutoMergeReloadYesButton", &OptionManager::ClickAutoMergeReloadYesButton)
      .Op("ClickAutoMergeReloadNoButton", &OptionManager::ClickAutoMergeReloadNoButton)
      .Field("adChestPanel", &OptionManager::adChestPanel)
      .Field("adChestTitleText", &OptionManager::adChestTitleText)
      .Field("adChestContentText", &OptionManager::adChestContentText)
      .Field("adChestAmountText", &OptionManager::adChestAmountText)
      .Field("adChestRewardImage", &OptionManager::adChestRewardImage)
      .Field("adChestRewardSprites", &OptionManager::adChestRewardSprites)
      .Field("adChestButtonText", &OptionManager::adChestButtonText)
      .Field("adChestRewardMulitpleNumber", &OptionManager::adChestRewardMulitpleNumber)
      .Field("rewardType", &OptionManager::rewardType)
      .Field("rewardAmount", &OptionManager::rewardAmount)
      .Field("initGetGoldPanel", &OptionManager::initGetGoldPanel)
      .Field("initGetGoldTitleText", &OptionManager::initGetGoldTitleText)
      .Field("initGetGoldContentText", &OptionManager::initGetGoldContentText)
      .Field("initGetGoldAmountText", &OptionManager::initGetGoldAmountText)
      .Field("initGetGoldButtonText", &OptionManager::initGetGoldButtonText)
      .Field("initGetGoldMultipleNumber", &OptionManager::initGetGoldMultipleNumber)
      .Field("doubleSpeedIcon", &OptionManager::doubleSpeedIcon)
      .Field("doubleSpeedIconSprite", &OptionManager::doubleSpeedIconSprite)
      .Field("doubleTimerCoolTimeText", &OptionManager::doubleTimerCoolTimeText)
      // The switch is per-process state (UiStatics), read and set through these two.
      .OpFn("doubleSpeed", [](OptionManager& o) { return o.ctx().Get<UiStatics>().doubleSpeed; })
      .OpFn("SetDoubleSpeed", [](OptionManager& o, bool on) { o.ctx().Get<UiStatics>().doubleSpeed = on; })
      .Op("ShowAdChestPanel", &OptionManager::ShowAdChestPanel)
      .Op("CalculateRewardAmount", &OptionManager::CalculateRewardAmount)
      .Op("ClickAdChestAdsButton", &OptionManager::ClickAdChestAdsButton)
      .Op("SuccessAdChestAds", &OptionManager::SuccessAdChestAds)
      .Op("ClickAdChestNormalButton", &OptionManager::ClickAdChestNormalButton)
      .Op("ShowInitGetGoldPanel", &OptionManager::ShowInitGetGoldPanel)
      .Op("ClickInitGetGoldAdsButton", &OptionManager::ClickInitGetGoldAdsButton)
      .Op("SuccessInitGetGoldAds", &OptionManager::SuccessInitGetGoldAds)
      .Op("ClickInitGetGoldNormalButton", &OptionManager::ClickInitGetGoldNormalButton)
      .Op("ClickDoubleSpeed", &OptionManager::ClickDoubleSpeed)
      .Op("StartDoubleTimerCoolTimeDecreaser", &OptionManager::StartDoubleTimerCoolTimeDecreaser)
      .OpFn("DoubleTimerCoolTimeDecreaser", [](OptionManager& o) { o.StartCoroutine(o.DoubleTimerCoolTimeDecreaser()); })
      .Op("OpenReviewPanel", &OptionManager::OpenReviewPanel);
  // Registers the option panel, battery saver, book and review members under the same type and
  // name.
  ExposeShell(r);
}

}  // namespace df
