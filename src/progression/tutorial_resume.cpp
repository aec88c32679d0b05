// tutorial_resume.cpp — what the tutorial does at start-up: a new game opens
// the story, an interrupted tutorial resumes at one of two fixed steps, and
// the option, speed and shop buttons are locked or freed by the step. Also
// the manager's registration for the scene files and automation.
#include <string>

#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "progression/tutorial_manager.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"

namespace df {

namespace {

// The tutorialPos entries of the skill-use and making-upgrade steps.
constexpr int kSkillSlotPoint = 4;
constexpr int kMakingUpgradePoint = 8;

}  // namespace

void TutorialManager::Awake() {
  optionManager = scene().FindAnyComponent<OptionManager>("OptionManager");
  shopManager = scene().FindAnyComponent<ShopManager>("ShopManager");
  gameManager = scene().FindAnyComponent<GameManager>("GameManager");
  enemySpawner = scene().FindAnyComponent<EnemySpawner>("EnemySpawner");
  if (instructionFinger) instructionFinger->SetActive(false);
}

void TutorialManager::Start() { ResumeTutorial(); }

void TutorialManager::ResumeTutorial() {
  DataManager* dm = DataManager::Instance(ctx());
  int& order = dm->tutorialOrder;
  // Each resume point needs its screen; when a step's target cannot be shown
  // the tutorial goes back to the nearest earlier point that can.
  if (order >= 5 && order <= 10) {
    order = 9;
    if (shopManager) shopManager->ChangePanel(false);
    if (CanShowTarget(kMakingUpgradePoint)) {
      MakingUpgradeTutorialStart();
    } else {
      order = 4;
      if (shopManager) shopManager->ChangePanel(true);
    }
  }
  if (order >= 1 && order <= 4) {
    order = 4;
    if (CanShowTarget(kSkillSlotPoint)) SkillUseTutorialStart();
    else order = 0;
  }
  if (order == 0 && gameManager) gameManager->OpeningCartoonOpen();
  SetButtonsForTutorial();
  SetShopButtonColorForTutorial();
}

void TutorialManager::SetButtonsForTutorial() {
  const bool done = DataManager::Instance(ctx())->tutorialOrder > 10;
  if (optionButton) optionButton->SetActive(done);
  if (doubleSpeedButton) doubleSpeedButton->SetActive(done);
}

void TutorialManager::SetShopButtonColorForTutorial() {
  const Color c = DataManager::Instance(ctx())->tutorialOrder < 6 ? disabledColor : Color{1.f, 1.f, 1.f, 1.f};
  if (shopButtonImage) shopButtonImage->color = c;
  if (shopButtonIconImage) shopButtonIconImage->color = c;
}

void TutorialManager::Expose(Registry& r) {
  using T = TutorialManager;
  FingerTapMotion::Expose(r);
  r.Component<T>(kTypeName)
      .Field("optionManager", &T::optionManager)
      .Field("shopManager", &T::shopManager)
      .Field("gameManager", &T::gameManager)
      .Field("enemySpawner", &T::enemySpawner)
      .Field("instructionFinger", &T::instructionFinger)
      .Field("tutorialPos", &T::tutorialPos)
      .Field("optionButton", &T::optionButton)
      .Field("doubleSpeedButton", &T::doubleSpeedButton)
      .Field("shopButtonImage", &T::shopButtonImage)
      .Field("shopButtonIconImage", &T::shopButtonIconImage)
      .Field("disabledColor", &T::disabledColor)
      .Field("starterSkill", &T::starterSkill)
      .Field("slideSeconds", &T::slideSeconds)
      // Read-only in effect: the code uses the constant, a set is undone on the next read.
      .FieldFn("tutorialLastNumber", [](T& t) -> int& { return t.lastNumberView_ = T::tutorialLastNumber; })
      .Op("ProduceTutorialStart", &T::ProduceTutorialStart)
      .Op("ProduceTutorialEnd", &T::ProduceTutorialEnd)
      .Op("MergeTutorialStart", &T::MergeTutorialStart)
      .Op("MergeTutorialEnd", &T::MergeTutorialEnd)
      .Op("WeaponTutorialStart", &T::WeaponTutorialStart)
      .Op("ShieldTutorialStart", &T::ShieldTutorialStart)
      .Op("PotionTutorialStart", &T::PotionTutorialStart)
      .Op("PotionTutorialEnd", &T::PotionTutorialEnd)
      .Op("SkillUseTutorialStart", &T::SkillUseTutorialStart)
      .Op("SkillUseTutorialEnd", &T::SkillUseTutorialEnd)
      .Op("UpgradeTutorialStart", &T::UpgradeTutorialStart)
      .Op("DemonLevelUpTutorialStart", &T::DemonLevelUpTutorialStart)
      .Op("SkillEquipTutorialStart", &T::SkillEquipTutorialStart)
      .Op("MakingUpgradeTutorialStart", &T::MakingUpgradeTutorialStart)
      .Op("UpgradeDemonTutorialStart", &T::UpgradeDemonTutorialStart)
      .Op("TutorialEnd", &T::TutorialEnd)
      .Op("CloseTutotrialInstruction", &T::CloseTutotrialInstruction)
      .Op("SetButtonsForTutorial", &T::SetButtonsForTutorial)
      .Op("SetShopButtonColorForTutorial", &T::SetShopButtonColorForTutorial)
      .Op("HideFinger", &T::HideFinger)
      .Op("ResumeTutorial", &T::ResumeTutorial)
      .Check([](T& t, std::string& err) {
        if (t.tutorialPos.size() != static_cast<size_t>(kPointCount))
          return err = "tutorialPos needs " + std::to_string(kPointCount) + " finger targets, found " +
                       std::to_string(t.tutorialPos.size()),
                 false;
        for (size_t i = 0; i < t.tutorialPos.size(); ++i)
          if (!t.tutorialPos[i]) return err = "tutorialPos[" + std::to_string(i) + "] names no finger target", false;
        if (!t.instructionFinger) return err = "instructionFinger names no finger", false;
        return true;
      });
}

}  // namespace df
