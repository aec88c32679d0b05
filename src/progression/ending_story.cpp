// ending_story.cpp — the close of every 50-stage cycle: the ending's first
// pictures, the fight against the demon-shaped final boss on its own backdrop,
// the victory, the ending's last pictures and the restart of the strip in the
// next cycle with the other demon body. Gold, gems, items, upgrades, skills
// and the stage count are kept; only the theme, the body and the transient
// battle state change.
//
// The story panel holds one step of the shared pause counter while it shows,
// so its timing runs on real time; the restart itself runs on game time.
#include <algorithm>

#include "battle/battle_links.h"
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "progression/story_panel.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

constexpr int kPicturesBeforeFight = 3;  // ending pictures 0..2 come before the fight

void ShowPicture(GameManager& gm, int number) { story::ShowPicture(gm.endingCartoonImage, gm.endingCartoonSprites, number); }

void OpenPanel(GameManager& gm, int number) {
  story::HoldGame(gm.ctx());
  if (gm.endingCartoonPanel) gm.endingCartoonPanel->SetActive(true);
  gm.cartoonNumber = number;
  ShowPicture(gm, number);
  if (gm.cartoonInstructionText) gm.cartoonInstructionText->text.clear();
  gm.StartCoroutine(gm.ShowEndingCartoonInstruction());
}

Routine CallFinalBattleEnd(GameManager* gm) {
  co_await WaitSeconds{4.f};
  co_await gm->FinalBattleEnd();
}
}  // namespace

void GameManager::SetUpEndingStory() {
  if (!endingCartoonPanel) return;
  if (Button* b = endingCartoonPanel->GetComponent<Button>()) b->onClick.push_back([this] { ClickEndingCartoonNext(); });
}

void GameManager::FinalBattle() {
  finalBossClear = false;
  OpenPanel(*this, 0);
}

Routine GameManager::ShowEndingCartoonInstruction() {
  battle_sound::FadeOutAndPlayMusic(scene(), 3.f, false);
  co_await WaitRealSeconds{1.f};
  story::TypeCaption(*this);
}

void GameManager::ClickEndingCartoonNext() {
  if (!endingCartoonPanel || !endingCartoonPanel->activeInHierarchy()) return;
  story::StopTyping(*this);
  story::ClickSound(ctx());
  cartoonNumber += 1;
  if (!finalBossClear) {
    if (cartoonNumber >= kPicturesBeforeFight) {
      if (playerAnimator) playerAnimator->SetBool("notRun", true);
      if (finalBackground) finalBackground->SetActive(true);
      if (Camera* cam = scene().events().mainCamera()) cam->backgroundColor = finalBackgroundColor;
      StartCoroutine(ExitCartoonForEndingFight());
      return;
    }
  } else if (cartoonNumber >= static_cast<int>(endingCartoonSprites.size())) {
    RestartGameByClear();
    battle_sound::FadeOutAndPlayMusic(scene(), 2.f, true);
    return;
  }
  story::TypeCaption(*this);
  ShowPicture(*this, cartoonNumber);
}

Routine GameManager::ExitCartoonForEndingFight() {
  story::ExitPanel(*this, endingCartoonPanel);
  co_await WaitRealSeconds{5.f};
  story::ReleaseGame(ctx());
}

void GameManager::ShowLastEnding() {
  StopAllCoroutines();
  cartoonTextCor = 0;
  if (spawner) spawner->StopAllCoroutineInSpawner();
  if (playerAnimator) playerAnimator->SetTrigger("idle");
  if (DataManager* dm = DataManager::Instance(ctx())) {
    dm->currentStage = SaturatingAdd(dm->currentStage, 1);
    dm->farthestStage = std::max(dm->farthestStage, dm->currentStage);
  }
  finalBossClear = true;
  StartCoroutine(CallFinalBattleEnd(this));
}

Routine GameManager::FinalBattleEnd() {
  OpenPanel(*this, kPicturesBeforeFight);
  co_return;
}

void GameManager::RestartGameByClear() { StartCoroutine(RestartGameClearCor()); }

Routine GameManager::RestartGameClearCor() {
  story::ExitPanel(*this, endingCartoonPanel);
  story::ReleaseGame(ctx());
  if (finalBackground) finalBackground->SetActive(false);

  SetTheme();
  ChangeThemeBackground();
  needToThemeChange = false;
  for (GameObject* hit : scene().FindGameObjectsWithTag("Enemy"))
    if (GameObject* enemy = hit->parent()) enemy->SetActive(false);

  // The body follows the cycle, so the new cycle is fought by the other demon.
  SetPlayerCharacterNumber();
  SetPlayerCharacter();
  SetItemImageAndEffect();
  if (shopManager) shopManager->CalculateSkillAvailablePoint();
  if (playerBody) playerBody->transform.localRotation = 0.f;
  if (playerAnimator) playerAnimator->SetBool("notRun", false);
  StartCoroutine(BackgroundMoveCor());

  co_await WaitSeconds{5.f};

  finalBossClear = false;
  playerDead = false;
  ShowEye(rageBouns > 1.f ? 2 : 0);
  damagedFace = false;
  currentHP = finalHP;
  ResetHPBar();
  ResetText();
  StartCoroutine(ActivePortion());
  if (adChest) adChest->SetActive(false);
  adChestSpawned = false;
  StartCoroutine(SpawnAdChest());
  if (spawner) {
    spawner->ResetSpawner();
    spawner->StartWave();
  }
  const DataManager* dm = DataManager::Instance(ctx());
  if (dm && dm->currentStage <= 550) ShowCoolTimeUpgradeTutorial();
}

void GameManager::ShowCoolTimeUpgradeTutorial() {
  if (shopManager) shopManager->ChangePanel(false);
  // It stays until a cooldown upgrade is taken, which hides the line.
  if (optionManager)
    optionManager->ShowInstruction(SaveAndLoad::LanguageNum(ctx()) == 1
                                       ? "스킬을 진화할 수 있습니다\n진화 시 쿨타임이 절반으로 줄어듭니다"
                                       : "技能可进阶\n\n技能进阶后，冷却时间可以减半！",
                                   false);
}

}  // namespace df
