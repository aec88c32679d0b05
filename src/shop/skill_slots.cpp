// skill_slots.cpp — the four skill slots of the battle interface: a tap fires
// the equipped skill (or, in equip mode, puts the chosen skill there), each
// firing starts one cooldown routine on game time, cooldowns left at the last
// exit resume at start, and evolution halves one skill's cooldown for every
// 50 stages reached.
#include <cmath>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

// Runs the battle slots: a tap fires the equipped skill and starts its countdown, or in equip mode
// places the chosen skill. The time left is kept per slot in DataManager's skillCoolTime, while
// the evolution factor is kept per skill in skillCoolTimeUpgrade, and FullCoolTime joins asset and
// factor. A slot has at most one countdown routine, whose id sits in coolRoutines_, with 0 for
// none. Evolution goes through a panel that pauses the game when it opens and releases it on Yes
// or No.
void Play(Context& ctx, void (SoundManager::*fn)()) {
  if (SoundManager* s = SoundManager::Instance(ctx)) (s->*fn)();
}

// Pauses are counted: a stop without its restore would leave the game standing.
void Pause(Context& ctx, bool stop) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) stop ? sl->TimeScaleStopController() : sl->TimeScaleRestoreController();
}

bool ValidSlot(const DataManager& dm, int slot) {
  return slot >= 0 && static_cast<size_t>(slot) < dm.skillCoolTime.size();
}

}  // namespace

// Gives 0 for an empty slot's -1 or a missing asset, so callers need no check of their own.
float ShopManager::FullCoolTime(int skillNum) const {
  if (skillNum < 0 || static_cast<size_t>(skillNum) >= skillUpgradePro.size() || !skillUpgradePro[skillNum]) return 0.f;
  const DataManager* dm = DataManager::Instance(ctx());
  // A skill of 30 s with factor 0.5 gives 15 s; with factor 1 it keeps 30 s.
  return skillUpgradePro[skillNum]->coolTime * dm->skillCoolTimeUpgrade[skillNum];
}

// ---- the slot tap ------------------------------------------------------------------

void ShopManager::ClickSkillButton(int slot) {
  DataManager* dm = DataManager::Instance(ctx());
  if (!ValidSlot(*dm, slot)) return;
  if (equipState) {
    // A cooling slot keeps its skill: its countdown has that skill's ring and equip button in
    // hand.
    if (dm->skillCoolTime[slot] > 0.f) {
      Play(ctx(), &SoundManager::ErrorSound);
      return;
    }
    // Takes the skill out of its old slot so that it is equipped once at most. Moving skill 3 from
    // slot 0 to slot 2 leaves -1 in slot 0; choosing its own slot again clears it and then sets it
    // back.
    for (int& s : dm->equippedSkillNumber)
      if (s == EquipableSkillNumber) s = -1;
    SetSlotShake(false, false);
    dm->equippedSkillNumber[slot] = EquipableSkillNumber;
    // Redraws from the equipped numbers, so it has to follow the assignment, and it also undoes
    // the white tint of the shaking.
    SetAvailableSkillList();
    equipState = false;
    EquipableSkillNumber = -1;
    if (skillBackgroundPanel) skillBackgroundPanel->gameObject().SetActive(false);
    Pause(ctx(), false);
    Play(ctx(), &SoundManager::SkillEquipSound);
    if (dm->tutorialOrder == 8) {
      dm->tutorialOrder = 9;
      TutorialMakingUpgradeStart();
    }
    return;
  }
  const int skill = dm->equippedSkillNumber[slot];
  // A slot that is cooling or empty, or a dead demon, makes the tap do nothing, without even a
  // sound.
  if (dm->skillCoolTime[slot] > 0.f || skill < 0 || (gameManager && gameManager->playerDead)) return;
  Play(ctx(), &SoundManager::ClickSound);
  if (skillManager)
    if (auto* sm = skillManager->GetComponent<SkillManager>()) sm->ActivateSkill(skill);
  // Set after the activation, so the cooldown decrease never shortens its own new cooldown.
  dm->skillCoolTime[slot] = FullCoolTime(skill);
  // The time must already be set, because the countdown ends at once when it finds nothing left.
  StartCoolTimeDecreaser(slot);
  if (dm->tutorialOrder == 5) TutorialSkillUseEnd();
}

// ---- the cooldown routine ----------------------------------------------------------------

void ShopManager::StartCoolTimeDecreaser(int slot) {
  const size_t slots = DataManager::Instance(ctx())->skillCoolTime.size();
  if (slot < 0 || static_cast<size_t>(slot) >= slots) return;
  // Grows the id list on first use, with 0 for slots that have no countdown.
  if (coolRoutines_.size() < slots) coolRoutines_.resize(slots, 0);
  // Two countdowns on one slot would both subtract the frame time, and the cooldown would pass at
  // double speed.
  if (coolRoutines_[slot]) StopCoroutine(coolRoutines_[slot]);
  coolRoutines_[slot] = 0;
  // The routine runs up to its first wait inside this call, so it may be over before the id is
  // known. Storing the id of an ended routine would leave a stale entry, hence the check below.
  const uint32_t id = StartCoroutine(CoolTimeDecreaser(slot));
  // A routine that found the slot ready has already ended.
  if (DataManager::Instance(ctx())->skillCoolTime[slot] > 0.f) coolRoutines_[slot] = id;
}

Routine ShopManager::CoolTimeDecreaser(int slot) {
  DataManager* dm = DataManager::Instance(ctx());
  // Held across frames, so skillList must not be resized while a countdown runs. Null when the
  // slot has no interface; the time is still counted down.
  SkillList* ref = static_cast<size_t>(slot) < skillList.size() ? &skillList[slot] : nullptr;
  const int skill = dm->equippedSkillNumber[slot];
  // A cooldown resumed with 10 s left of 30 s therefore starts with the ring at a third, not full.
  const float initSkillCoolTime = FullCoolTime(skill);  // seconds; the ring's reference, taken once
  auto equipButton = [&](int s) -> Button* {
    return s >= 0 && static_cast<size_t>(s) < skillEquipButtons.size() ? skillEquipButtons[s] : nullptr;
  };
  if (ref && ref->skillCoolTimeText) ref->skillCoolTimeText->gameObject().SetActive(true);
  // The cooling skill cannot be chosen for another slot; the button comes back when the countdown
  // ends.
  if (Button* b = equipButton(skill)) b->interactable = false;
  while (dm->skillCoolTime[slot] > 0.f) {
    // Rounded up, so 0.2 s left still reads "1" and the number never shows 0 while the slot is
    // blocked.
    if (ref && ref->skillCoolTimeText)
      ref->skillCoolTimeText->text = FormatNumber(std::ceil(static_cast<double>(dm->skillCoolTime[slot])), "0");
    // The check keeps a skill without a full time from dividing by zero.
    if (ref && ref->skillCoolTimeImage)
      ref->skillCoolTimeImage->fillAmount = initSkillCoolTime > 0.f ? dm->skillCoolTime[slot] / initSkillCoolTime : 0.f;
    // Waiting before subtracting shows the full time first and does not charge the frame in which
    // the skill was fired.
    co_await NextFrame{};
    dm->skillCoolTime[slot] -= ctx().time.deltaTime;
  }
  if (ref && ref->skillCoolTimeText) ref->skillCoolTimeText->gameObject().SetActive(false);
  if (ref && ref->skillCoolTimeImage) ref->skillCoolTimeImage->fillAmount = 0.f;
  // The last frame usually overshoots, say from 0.01 to -0.006, so the record is set back to
  // exactly 0.
  dm->skillCoolTime[slot] = 0.f;
  if (Button* b = equipButton(dm->equippedSkillNumber[slot])) b->interactable = true;
  // The routine is ending by itself; clearing its id keeps the next start from stopping a routine
  // that is gone.
  if (static_cast<size_t>(slot) < coolRoutines_.size()) coolRoutines_[slot] = 0;
}

void ShopManager::InitSkilCoolTimeDecreaser() {
  DataManager* dm = DataManager::Instance(ctx());
  for (size_t i = 0; i < dm->skillCoolTime.size(); ++i) {
    // Slots without time left are skipped, so their text and ring are not touched.
    if (!(dm->skillCoolTime[i] > 0.f)) continue;
    StartCoolTimeDecreaser(static_cast<int>(i));
  }
}

// ---- cooldown factors and evolution ----------------------------------------------------------

void ShopManager::FixCoolTimeUpgradeData() {
  // Leaves just two possible factors, 0.5 for evolved and 1 for not; a stored 0 or 0.7 becomes 1.
  // The exact comparison works because 0.5 has an exact float value.
  DataManager* dm = DataManager::Instance(ctx());
  for (float& f : dm->skillCoolTimeUpgrade)
    if (f != 0.5f) f = 1.f;
}

void ShopManager::CalculateSkillAvailablePoint() {
  DataManager* dm = DataManager::Instance(ctx());
  int evolved = 0;
  for (float f : dm->skillCoolTimeUpgrade)
    if (f < 1.f) ++evolved;
  // One evolution per 50 stages, less those already used: stage 120 with one evolved skill gives
  // 120 / 50 - 1 = 1 point. The difference can fall below zero, hence the test for at least 1.
  const int points = dm->currentStage / 50 - evolved;
  SetCoolTimeUpgradeButtons(points >= 1);
}

void ShopManager::SetCoolTimeUpgradeButtons(bool pointLeft) {
  DataManager* dm = DataManager::Instance(ctx());
  // An evolved skill has a factor below 1 and loses its button even while points are left, since
  // it can evolve just once.
  for (size_t s = 0; s < skillUpgradeList.size() && s < dm->skillCoolTimeUpgrade.size(); ++s)
    if (GameObject* b = skillUpgradeList[s].skillLevelupButton) b->SetActive(pointLeft && dm->skillCoolTimeUpgrade[s] >= 1.f);
}

void ShopManager::SetCoolTimeUpgradedSkillSlots() {
  DataManager* dm = DataManager::Instance(ctx());
  for (size_t s = 0; s < skillUpgradeList.size() && s < dm->skillCoolTimeUpgrade.size(); ++s)
    if (GameObject* m = skillUpgradeList[s].skillUpgradeIconImage) m->SetActive(dm->skillCoolTimeUpgrade[s] < 1.f);
}

void ShopManager::GetSkillCoolTimeUpgrade(int skillNum) {
  // The panel is modal: a second open would count the pause twice.
  if (skillCoolTimeUpgradePanel && skillCoolTimeUpgradePanel->activeSelf()) return;
  // Checked before the pause is taken, so a wrong number leaves the game running.
  if (skillNum < 0 || skillNum >= kSkillCount) return;
  // Remembers the skill for Yes and No; any value from 0 up means that an answer is awaited.
  getSkillCoolTimeUpgradeNumber = skillNum;
  Play(ctx(), &SoundManager::ClickSound);
  SetSkillCoolTimePanelText();
  if (skillCoolTimeUpgradePanel) skillCoolTimeUpgradePanel->SetActive(true);
  Pause(ctx(), true);
}

void ShopManager::SetSkillCoolTimePanelText() {
  const bool ko = SaveAndLoad::LanguageNum(ctx()) == 1;
  auto set = [](Text* t, const char* v) {
    if (t) t->text = v;
  };
  set(skillCoolTimeUpgradeTitleText, ko ? "스킬 진화" : "技能进阶");
  set(skillCoolTimeUpgradeExplanationText, ko ? "스킬 진화 시 쿨타임이 절반으로 줄어듭니다\n진화는 한번만 가능합니다"
                                              : "进阶技能之后冷却时间将减半，所有技能只能进阶一次");
  set(yesSkillCoolTimeButtonText, ko ? "진화" : "进阶");
  set(noSkillCoolTimeButtonText, ko ? "취소" : "取消");
}

void ShopManager::YesUpgradeSkillCoolTime() {
  DataManager* dm = DataManager::Instance(ctx());
  const int s = getSkillCoolTimeUpgradeNumber;
  // Only while the panel is open for a skill: the buttons are the only way here.
  if (s < 0 || static_cast<size_t>(s) >= dm->skillCoolTimeUpgrade.size()) return;
  // Set before the refreshes below, since the marks, the points and the cooldown in the titles are
  // all worked out from it.
  dm->skillCoolTimeUpgrade[s] = 0.5f;
  // Back to -1, so a second press of either answer returns early and cannot release the pause
  // twice.
  getSkillCoolTimeUpgradeNumber = -1;
  Play(ctx(), &SoundManager::SuccessSound);
  SetCoolTimeUpgradedSkillSlots();
  // Counts the new evolution, so the remaining buttons disappear if it used the last point.
  CalculateSkillAvailablePoint();
  SetSkillUpgradeProperty();
  if (optionManager) optionManager->HideInstruction();
  if (skillCoolTimeUpgradePanel) skillCoolTimeUpgradePanel->SetActive(false);
  Pause(ctx(), false);
}

void ShopManager::NoUpgradeSkillCoolTime() {
  // No question is open, so there is no pause to release.
  if (getSkillCoolTimeUpgradeNumber < 0) return;
  getSkillCoolTimeUpgradeNumber = -1;
  Play(ctx(), &SoundManager::ClickSound);
  if (skillCoolTimeUpgradePanel) skillCoolTimeUpgradePanel->SetActive(false);
  Pause(ctx(), false);
}

}  // namespace df
