// tutorial_steps.cpp — each tutorial step's start and end, the finger that
// points at what to press, and the reward at the end.
//
// A step starts by moving the finger to its target and typing its
// instruction; it ends in the handler of whatever the player pressed, which
// raises DataManager::tutorialOrder and calls the next start here. Every wait
// runs on game time.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "progression/tutorial_manager.h"
#include "shop/shop_manager.h"
#include "shop/skill_list_view.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

struct StepText {
  const char* korean;
  const char* other;
};

// The instruction of each order while its step runs; 11 is the closing line.
constexpr std::array<StepText, 12> kStepTexts = {{
    {"터치해서 아이템을 생산할 수 있습니다\n터치할수록 제작시간이 단축됩니다", "通过点击来制作物品。\n点击的越多，制造时间越短"},
    {"동일한 아이템을 합치세요!", "合并相同物品!"},
    {"무기는 마왕의 공격력을 올려줍니다", "剑可增加魔王的伤害"},
    {"방패는 마왕의 최대 체력을 올려줍니다", "盾牌可增加魔王HP最大值"},
    {"포션은 마왕의 체력을 회복시켜줍니다", "药水可增加魔王HP的恢复量"},
    {"터치 시 스킬을 사용할 수 있습니다", "通过点击使用技能"},
    {"마왕을 강화할 수 있습니다", "你可以升级魔王的等级"},
    {"레벨이 오르면 새로운 스킬이 추가되고\n능력치가 상승합니다", "随着魔王等级的上升，会学到新的技能，属性也会提升"},
    {"빈칸에 스킬을 착용할 수 있습니다", "新技能可被装备到空槽中"},
    {"제작 관련 업그레이드를 할 수 있습니다", "这可以升级制作"},
    {"능력치 관련 업그레이드를 할 수 있습니다", "这可以升级能力"},
    {"모든 튜토리얼이 끝났습니다\n골드 10 A, 보석 30개를 획득했습니다!", "教程结束!\n获得10A金币 30钻石!"},
}};

constexpr StepText kEnemiesComing = {"적이 자동으로 등장합니다\n마왕은 착용한 무기로 전투를 진행합니다",
                                     "敌人会自动出现\n魔王会用他的武器战斗"};

constexpr float kDownRight = 140.f;  // degrees: the hand above and to the right, pointing down
constexpr float kUpLeft = 20.f;      // the hand below and to the right, pointing up
constexpr int kRewardGold = 10000;   // shown as 10 A
constexpr int kRewardGems = 30;

DataManager& Data(Context& ctx) { return *DataManager::Instance(ctx); }

Animator* FingerAnimator(GameObject* finger) {
  if (!finger) return nullptr;
  for (const auto& child : finger->children())
    if (Animator* a = child->GetComponent<Animator>()) return a;
  return finger->GetComponent<Animator>();
}

}  // namespace

std::string TutorialManager::StepInstruction(int order) const {
  if (order < 0 || order >= static_cast<int>(kStepTexts.size())) return {};
  const StepText& t = kStepTexts[static_cast<size_t>(order)];
  return SaveAndLoad::LanguageNum(const_cast<TutorialManager*>(this)->ctx()) == 1 ? t.korean : t.other;
}

void TutorialManager::Instruction(int order) {
  lastInstruction_ = StepInstruction(order);
  if (optionManager) optionManager->ShowInstruction(lastInstruction_, false);
}

// ---- the finger --------------------------------------------------------------------------

Vec2 TutorialManager::TargetCanvasPoint(const GameObject* target) const {
  EventSystem& ev = scene().events();
  if (!target) return {};
  // The centre a pointer presses (automation's press aims there too), in canvas pixels.
  if (const RectTransform* rt = target->GetComponent<RectTransform>())
    return ev.ScreenToCanvas(rt->ScreenCenter(ev.screenSize));
  return ev.ScreenToCanvas(ev.WorldToScreen(target->position()));
}

void TutorialManager::PlaceFinger(Vec2 canvas) {
  if (!instructionFinger) return;
  if (RectTransform* rt = instructionFinger->GetComponent<RectTransform>()) rt->anchoredPosition = canvas;
}

void TutorialManager::SetFingerMove(bool move) {
  if (Animator* a = FingerAnimator(instructionFinger)) a->SetBool("move", move);
}

void TutorialManager::ShowFingerAt(int k) {
  if (!instructionFinger || k < 0 || k >= static_cast<int>(tutorialPos.size())) return;
  slide_.Kill();
  waitingForPair_ = false;
  fingerTarget_ = k;
  scrollPending_ = true;
  instructionFinger->SetActive(true);
  SetFingerMove(true);
  PlaceFinger(TargetCanvasPoint(tutorialPos[static_cast<size_t>(k)]));
}

void TutorialManager::ShowFingerAt(int k, float rotation) {
  if (instructionFinger) instructionFinger->transform.localRotation = rotation;
  ShowFingerAt(k);
}

void TutorialManager::HideFinger() {
  slide_.Kill();
  if (instructionFinger) instructionFinger->SetActive(false);
  fingerTarget_ = -1;
  waitingForPair_ = false;
}

bool TutorialManager::FingerShown() const { return instructionFinger && instructionFinger->activeInHierarchy(); }

Vec2 TutorialManager::FingerScreenPosition() const {
  const RectTransform* rt = instructionFinger ? instructionFinger->GetComponent<RectTransform>() : nullptr;
  return rt ? scene().events().CanvasToScreen(rt->anchoredPosition) : Vec2{};
}

bool TutorialManager::CanShowTarget(int k) const {
  if (k < 0 || k >= static_cast<int>(tutorialPos.size())) return false;
  const GameObject* t = tutorialPos[static_cast<size_t>(k)];
  return t && t->activeInHierarchy();
}

// A target in the skill list may be scrolled out of its window of rows.
void TutorialManager::BringIntoView(const GameObject* target) {
  for (const GameObject* o = target; o && o->parent(); o = o->parent())
    if (SkillListView* list = o->parent()->GetComponent<SkillListView>()) {
      list->ScrollTo(o->GetSiblingIndex());
      return;
    }
}

void TutorialManager::Update() {
  if (!FingerShown()) return;
  // Once, a frame after the step starts: the list orders its rows in the same handler.
  if (scrollPending_ && fingerTarget_ >= 0 && fingerTarget_ < static_cast<int>(tutorialPos.size()))
    BringIntoView(tutorialPos[static_cast<size_t>(fingerTarget_)]);
  scrollPending_ = false;
  // Follow the target as it is drawn: rows of a list reorder and scroll.
  if (fingerTarget_ >= 0 && fingerTarget_ < static_cast<int>(tutorialPos.size()))
    PlaceFinger(TargetCanvasPoint(tutorialPos[static_cast<size_t>(fingerTarget_)]));
  // The merge step began with one item: slide as soon as a pair can be merged.
  if (waitingForPair_ && Data(ctx()).tutorialOrder == 1) {
    FindItems();
    StartSlide();
  }
}

void TutorialManager::FindItems() {
  items.clear();
  for (GameObject* o : scene().FindGameObjectsWithTag("Item")) items.push_back(o->handle());
}

void TutorialManager::StartSlide() {
  GameObject* from = items.size() >= 2 ? items[0].Get() : nullptr;
  GameObject* to = items.size() >= 2 ? items[1].Get() : nullptr;
  if (!from || !to) return;
  waitingForPair_ = false;
  fingerTarget_ = -1;
  slideFrom_ = from->handle();
  slideTo_ = to->handle();
  SetFingerMove(false);
  // The ends are read each frame, so items still gliding to their place are followed.
  slide_ = scene()
               .tweens()
               .Float(instructionFinger, 0.f, 1.f, slideSeconds,
                      [this](float p) {
                        const GameObject* a = slideFrom_.Get();
                        const GameObject* b = slideTo_.Get();
                        if (!a || !b) return;
                        const Vec2 pa = TargetCanvasPoint(a), pb = TargetCanvasPoint(b);
                        PlaceFinger({pa.x + (pb.x - pa.x) * p, pa.y + (pb.y - pa.y) * p});
                      })
               .SetEase(Ease::QuadInOut)
               .SetLoops(-1);
}

// ---- the steps ---------------------------------------------------------------------------

void TutorialManager::ProduceTutorialStart() {
  // It starts 5 s after the story closes; an item made meanwhile has already ended it.
  if (Data(ctx()).tutorialOrder != 0) return;
  ShowFingerAt(0, kDownRight);
  Instruction(0);
}

void TutorialManager::ProduceTutorialEnd() {
  DataManager& dm = Data(ctx());
  dm.tutorialOrder += 1;
  HideFinger();
  FindItems();
  StartCoroutine(StartMergeAfter(1.f));
}

Routine TutorialManager::StartMergeAfter(float seconds) {
  co_await WaitSeconds{seconds};
  MergeTutorialStart();
}

void TutorialManager::MergeTutorialStart() {
  // A merge within the second after the first item has already ended the step.
  if (!instructionFinger || Data(ctx()).tutorialOrder != 1) return;
  instructionFinger->SetActive(true);
  SetFingerMove(false);
  instructionFinger->transform.localRotation = kUpLeft;
  Instruction(1);
  StartSlide();
  if (slide_.IsActive()) return;
  // One item on the board: the finger rests on the making button until a
  // second item comes, then slides between the two.
  fingerTarget_ = 0;
  PlaceFinger(TargetCanvasPoint(tutorialPos.empty() ? nullptr : tutorialPos[0]));
  waitingForPair_ = true;
}

void TutorialManager::MergeTutorialEnd() {
  Data(ctx()).tutorialOrder += 1;
  slide_.Kill();
  HideFinger();
  WeaponTutorialStart();
}

void TutorialManager::WeaponTutorialStart() {
  ShowFingerAt(1);
  Instruction(2);
}

void TutorialManager::ShieldTutorialStart() {
  ShowFingerAt(2);
  Instruction(3);
}

void TutorialManager::PotionTutorialStart() {
  ShowFingerAt(3);
  Instruction(4);
}

void TutorialManager::PotionTutorialEnd() {
  HideFinger();
  if (optionManager) optionManager->HideInstruction();
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  lastInstruction_ = korean ? kEnemiesComing.korean : kEnemiesComing.other;
  if (optionManager) optionManager->ShowInstruction(lastInstruction_, false);
  if (enemySpawner) enemySpawner->StartWave();
  StartCoroutine(StartSkillUseAfter(5.f));
}

Routine TutorialManager::StartSkillUseAfter(float seconds) {
  co_await WaitSeconds{seconds};
  SkillUseTutorialStart();
}

void TutorialManager::SkillUseTutorialStart() {
  DataManager& dm = Data(ctx());
  dm.tutorialOrder = 5;
  // A new game has learned no skill yet: the step would wait for ever on an
  // empty slot, so it gives the starter skill and puts it in slot 0.
  if (!dm.equippedSkillNumber.empty() && dm.equippedSkillNumber[0] < 0 && starterSkill >= 0 &&
      static_cast<size_t>(starterSkill) < dm.skillUpgradeLevel.size()) {
    int& level = dm.skillUpgradeLevel[static_cast<size_t>(starterSkill)];
    level = std::max(level, 0);
    for (int& s : dm.equippedSkillNumber)
      if (s == starterSkill) s = -1;
    dm.equippedSkillNumber[0] = starterSkill;
    if (shopManager) {
      shopManager->SetSkillUpgradeProperty();
      shopManager->SetAvailableSkillList();
    }
  }
  if (!dm.skillCoolTime.empty()) dm.skillCoolTime[0] = 0.f;
  ShowFingerAt(4);
  Instruction(5);
}

void TutorialManager::SkillUseTutorialEnd() {
  HideFinger();
  if (optionManager) optionManager->HideInstruction();
  Data(ctx()).tutorialOrder += 1;
  UpgradeTutorialStart();
}

void TutorialManager::UpgradeTutorialStart() {
  SetShopButtonColorForTutorial();
  ShowFingerAt(5, kDownRight);
  Instruction(6);
}

void TutorialManager::DemonLevelUpTutorialStart() {
  ShowFingerAt(6, kUpLeft);
  Instruction(7);
}

void TutorialManager::SkillEquipTutorialStart() {
  ShowFingerAt(7);
  Instruction(8);
}

void TutorialManager::MakingUpgradeTutorialStart() {
  ShowFingerAt(8);
  Instruction(9);
}

void TutorialManager::UpgradeDemonTutorialStart() {
  ShowFingerAt(9);
  Instruction(10);
}

void TutorialManager::TutorialEnd() {
  HideFinger();
  Instruction(tutorialLastNumber);
  if (SoundManager* s = SoundManager::Instance(ctx())) s->SuccessSound();
  DataManager& dm = Data(ctx());
  dm.currentGold += Money(static_cast<double>(kRewardGold));
  dm.currentGem = SaturatingAdd(dm.currentGem, kRewardGems);
  if (gameManager) gameManager->ResetText();
  if (shopManager && shopManager->autoMergeButton) shopManager->autoMergeButton->SetActive(true);
  StartCoroutine(CloseInstructionAfter(4.f));
  SetButtonsForTutorial();
}

Routine TutorialManager::CloseInstructionAfter(float seconds) {
  co_await WaitSeconds{seconds};
  CloseTutotrialInstruction();
}

void TutorialManager::CloseTutotrialInstruction() {
  if (optionManager) optionManager->HideInstruction();
}

}  // namespace df
