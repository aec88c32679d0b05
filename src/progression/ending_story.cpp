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
#include <array>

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
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

struct Caption {
  const char* korean;
  const char* other;
};

// The nine story captions, shared by the opening and the ending.
constexpr std::array<Caption, 9> kCaptions = {{
    {"어느날 마왕에게 닥쳐온 위기", "这是一个关于恶魔国王的故事，他的王位受到了新的挑战者的威胁"},
    {"마왕의 자리를 빼앗으려는 새로운 도전자가 나타나고", "一个想保住王位，另一个想夺走王位"},
    {"그들의 치열한 결투가 펼쳐진다", "他们开始了激烈的战斗"},
    {"결국 도전자는 승리하게 되고", "最终，挑战者获胜"},
    {"왕좌를 빼앗긴 마왕은", "魔王被废黜了"},
    {"마계의 끝으로 쫓겨나게 된다", "被放逐到地狱的边缘"},
    {"외딴곳에 떨어진 마왕은", "这个被罢黜的魔王"},
    {"마력을 모아 무기를 만들기 시작하는데...", "开始用他的魔法制造武器"},
    {"이제부터 마왕의 복수가 시작된다", "魔王的复仇从现在开始"},
}};

constexpr int kPicturesBeforeFight = 3;  // ending pictures 0..2 come before the fight

void Pause(Context& ctx) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) sl->TimeScaleStopController();
}
void Unpause(Context& ctx) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) sl->TimeScaleRestoreController();
}
void Click(Context& ctx) {
  if (SoundManager* sm = SoundManager::Instance(ctx)) sm->ClickSound();
}

// Length in bytes of the UTF-8 sequence that starts with lead byte c.
size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string GameManager::ShowCartoonInstructions(int sceneNum) const {
  if (sceneNum < 0 || sceneNum >= static_cast<int>(kCaptions.size())) return {};
  const bool korean = SaveAndLoad::LanguageNum(const_cast<GameManager*>(this)->ctx()) == 1;
  const Caption& c = kCaptions[static_cast<size_t>(sceneNum)];
  return korean ? c.korean : c.other;
}

Routine GameManager::TypeSentence(Text* dialogue, std::string sentence) {
  if (!dialogue) co_return;
  dialogue->text.clear();
  // One character (not one byte) at a time, so Hangul and Chinese never show half a glyph.
  for (size_t i = 0; i < sentence.size();) {
    const size_t n = std::min(Utf8Length(static_cast<unsigned char>(sentence[i])), sentence.size() - i);
    dialogue->text.append(sentence, i, n);
    i += n;
    co_await WaitRealSeconds{kTypeDelay};
  }
}

namespace {
void ShowPicture(GameManager& gm, int number) {
  if (!gm.endingCartoonImage || number < 0 || number >= static_cast<int>(gm.endingCartoonSprites.size())) return;
  gm.endingCartoonImage->sprite = gm.endingCartoonSprites[static_cast<size_t>(number)];
  gm.endingCartoonImage->SetNativeSize();
}

void StopTyping(GameManager& gm) {
  if (gm.cartoonTextCor) gm.StopCoroutine(gm.cartoonTextCor);
  gm.cartoonTextCor = 0;
}

void TypeCaption(GameManager& gm) {
  StopTyping(gm);
  if (gm.cartoonInstructionText) gm.cartoonInstructionText->gameObject().SetActive(true);
  gm.cartoonTextCor = gm.StartCoroutine(gm.TypeSentence(gm.cartoonInstructionText,
                                                         gm.ShowCartoonInstructions(gm.cartoonNumber)));
}

void ExitPanel(GameManager& gm) {
  if (gm.cartoonInstructionText) gm.cartoonInstructionText->gameObject().SetActive(false);
  if (!gm.endingCartoonPanel) return;
  if (Animator* a = gm.endingCartoonPanel->GetComponent<Animator>()) a->SetTrigger("exit");
  gm.endingCartoonPanel->SetActive(false);
}

void OpenPanel(GameManager& gm, int number) {
  Pause(gm.ctx());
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
  TypeCaption(*this);
}

void GameManager::ClickEndingCartoonNext() {
  if (!endingCartoonPanel || !endingCartoonPanel->activeInHierarchy()) return;
  StopTyping(*this);
  Click(ctx());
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
  TypeCaption(*this);
  ShowPicture(*this, cartoonNumber);
}

Routine GameManager::ExitCartoonForEndingFight() {
  ExitPanel(*this);
  co_await WaitRealSeconds{5.f};
  Unpause(ctx());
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
  ExitPanel(*this);
  Unpause(ctx());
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
