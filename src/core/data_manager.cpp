// data_manager.cpp — singleton creation, first-run content and the registry entry.
#include "core/data_manager.h"

#include "content/content_reader.h"
#include "content/core_content.h"
#include "core/core_statics.h"
#include "core/money_json.h"
#include "engine/context.h"
#include "engine/automation/registry.h"

namespace df {

DataManager* DataManager::Instance(Context& ctx) { return ctx.Get<CoreStatics>().dataManager; }

std::array<int, kItemLevelSlots>* DataManager::LevelCounters(int category) {
  switch (category) {
    case 0: return &currentBeMadeWeaponInfo;
    case 1: return &currentBeMadeShieldInfo;
    case 2: return &currentBeMadePortionInfo;
    default: return nullptr;
  }
}

void DataManager::ResetToInitialContent() {
  // Field defaults first, then whatever the content sets for a first run.
  DataManager fresh;
  currentGold = fresh.currentGold;
  currentGem = fresh.currentGem;
  currentStage = fresh.currentStage;
  farthestStage = fresh.farthestStage;
  currentMakableNumber = fresh.currentMakableNumber;
  currentAutoMergeCoolTime = fresh.currentAutoMergeCoolTime;
  currentDoubleTimer = fresh.currentDoubleTimer;
  produceItemCountForAds = fresh.produceItemCountForAds;
  bgmVolumeScale = fresh.bgmVolumeScale;
  sfxVolumeScale = fresh.sfxVolumeScale;
  sumOfPlayTime = fresh.sumOfPlayTime;
  reviewPanelOpen = fresh.reviewPanelOpen;
  tutorialOrder = fresh.tutorialOrder;
  demonLevel = fresh.demonLevel;
  autoMergeTimer = fresh.autoMergeTimer;
  currentKillMonsterCount = fresh.currentKillMonsterCount;
  currentUseSkillCount = fresh.currentUseSkillCount;
  totalMakingItemCount = fresh.totalMakingItemCount;
  achievements = fresh.achievements;
  makingUpgradeLevel = fresh.makingUpgradeLevel;
  upgradeLevel = fresh.upgradeLevel;
  skillUpgradeLevel = fresh.skillUpgradeLevel;
  equippedSkillNumber = fresh.equippedSkillNumber;
  skillCoolTime = fresh.skillCoolTime;
  currentBeMadeItemNumber = fresh.currentBeMadeItemNumber;
  currentBeMadeWeaponInfo = fresh.currentBeMadeWeaponInfo;
  currentBeMadeShieldInfo = fresh.currentBeMadeShieldInfo;
  currentBeMadePortionInfo = fresh.currentBeMadePortionInfo;
  currentEquippedItemNumber = fresh.currentEquippedItemNumber;
  inhouseInstalled = fresh.inhouseInstalled;
  skillCoolTimeUpgrade = fresh.skillCoolTimeUpgrade;

  CoreContent& content = ctx().Get<CoreContent>();
  if (!content.loaded) return;
  std::string err;
  SetContext sc{&scene()};
  Registry& r = ctx().registry();
  if (!r.Apply(Node{this, r.Find(kTypeName)}, content.initialState, sc, err))
    throw ContentError("content/initial_state.json", "", err);
}

void DataManager::Awake() {
  CoreStatics& s = ctx().Get<CoreStatics>();
  // Start settings come before the singleton test, as they always did.
  s.loggingEnabled = false;
  s.screenNeverSleeps = true;
  ctx().time.targetFrameRate = 60;
  if (s.dataManager == nullptr) {
    s.dataManager = this;
    scene().DontDestroyOnLoad(&gameObject());
    ResetToInitialContent();
  } else {
    scene().Destroy(&gameObject());
  }
}

void DataManager::Expose(Registry& r) {
  r.Component<DataManager>(kTypeName)
      .Field("currentGold", &DataManager::currentGold)
      .Field("currentGem", &DataManager::currentGem)
      .Field("currentStage", &DataManager::currentStage)
      .Field("farthestStage", &DataManager::farthestStage)
      .Field("currentMakableNumber", &DataManager::currentMakableNumber)
      .Field("currentAutoMergeCoolTime", &DataManager::currentAutoMergeCoolTime)
      .Field("currentDoubleTimer", &DataManager::currentDoubleTimer)
      .Field("produceItemCountForAds", &DataManager::produceItemCountForAds)
      .Field("bgmVolumeScale", &DataManager::bgmVolumeScale)
      .Field("sfxVolumeScale", &DataManager::sfxVolumeScale)
      .Field("sumOfPlayTime", &DataManager::sumOfPlayTime)
      .Field("reviewPanelOpen", &DataManager::reviewPanelOpen)
      .Field("tutorialOrder", &DataManager::tutorialOrder)
      .Field("demonLevel", &DataManager::demonLevel)
      .Field("autoMergeTimer", &DataManager::autoMergeTimer)
      .Field("currentKillMonsterCount", &DataManager::currentKillMonsterCount)
      .Field("currentUseSkillCount", &DataManager::currentUseSkillCount)
      .Field("totalMakingItemCount", &DataManager::totalMakingItemCount)
      .Field("achievements", &DataManager::achievements)
      .Field("makingUpgradeLevel", &DataManager::makingUpgradeLevel)
      .Field("upgradeLevel", &DataManager::upgradeLevel)
      .Field("skillUpgradeLevel", &DataManager::skillUpgradeLevel)
      .Field("equippedSkillNumber", &DataManager::equippedSkillNumber)
      .Field("skillCoolTime", &DataManager::skillCoolTime)
      .Field("currentBeMadeItemNumber", &DataManager::currentBeMadeItemNumber)
      .Field("currentBeMadeWeaponInfo", &DataManager::currentBeMadeWeaponInfo)
      .Field("currentBeMadeShieldInfo", &DataManager::currentBeMadeShieldInfo)
      .Field("currentBeMadePortionInfo", &DataManager::currentBeMadePortionInfo)
      .Field("currentEquippedItemNumber", &DataManager::currentEquippedItemNumber)
      .Field("inhouseInstalled", &DataManager::inhouseInstalled)
      .Field("skillCoolTimeUpgrade", &DataManager::skillCoolTimeUpgrade)
      .Op("ResetToInitialContent", &DataManager::ResetToInitialContent);
}

}  // namespace df
