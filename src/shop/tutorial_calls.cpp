// tutorial_calls.cpp — the shop's and the board's calls into the tutorial.
// Each handler that ends or starts a tutorial step keeps its test of
// tutorialOrder in place and calls one of these, which passes it on to the
// scene's TutorialManager (none in a scene without a tutorial: nothing happens).
#include "progression/tutorial_manager.h"
#include "shop/shop_manager.h"

namespace df {

namespace {
TutorialManager* Tutorial(GameObject* o) { return o ? o->GetComponent<TutorialManager>() : nullptr; }
}  // namespace

#define DF_TUTORIAL_CALL(ShopName, TutorialName)      \
  void ShopManager::ShopName() {                      \
    if (TutorialManager* t = Tutorial(tutorialManager)) \
      t->TutorialName();                              \
  }

DF_TUTORIAL_CALL(TutorialProduceEnd, ProduceTutorialEnd)
DF_TUTORIAL_CALL(TutorialMergeEnd, MergeTutorialEnd)
DF_TUTORIAL_CALL(TutorialShieldStart, ShieldTutorialStart)
DF_TUTORIAL_CALL(TutorialPotionStart, PotionTutorialStart)
DF_TUTORIAL_CALL(TutorialPotionEnd, PotionTutorialEnd)
DF_TUTORIAL_CALL(TutorialSkillUseEnd, SkillUseTutorialEnd)
DF_TUTORIAL_CALL(TutorialDemonLevelUpStart, DemonLevelUpTutorialStart)
DF_TUTORIAL_CALL(TutorialSkillEquipStart, SkillEquipTutorialStart)
DF_TUTORIAL_CALL(TutorialMakingUpgradeStart, MakingUpgradeTutorialStart)
DF_TUTORIAL_CALL(TutorialUpgradeDemonStart, UpgradeDemonTutorialStart)
DF_TUTORIAL_CALL(TutorialEnd, TutorialEnd)
DF_TUTORIAL_CALL(TutorialHideFinger, HideFinger)

#undef DF_TUTORIAL_CALL

}  // namespace df
