// tutorial_manager.h — the eleven-step tutorial of a new game: a pointing
// finger and a typed instruction for each step, the locks while it runs, the
// resume after a quit and the reward at its end.
//
// The whole tutorial is one stored number, DataManager::tutorialOrder: 0 for a
// new game, one more at each finished step, tutorialLastNumber when done. The
// steps end inside the board, shop and skill handlers, which test the order
// and call back here (shop/tutorial_calls.cpp). Files by behaviour:
// tutorial_steps.cpp (each step's start and end, the finger),
// tutorial_resume.cpp (start-up, resume, locks, registration),
// tutorial_finger.cpp (the finger's tap motion).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class Image;
class OptionManager;
class ShopManager;
class GameManager;
class EnemySpawner;

class TutorialManager : public NamedComponent<TutorialManager> {
 public:
  static constexpr const char* kTypeName = "TutorialManager";
  static constexpr int tutorialLastNumber = 11;  // tutorialOrder once the tutorial is over
  static constexpr int kPointCount = 10;

  // Found at creation by scene-object name.
  OptionManager* optionManager = nullptr;  // "OptionManager": the instruction line
  ShopManager* shopManager = nullptr;      // "ShopManager"
  GameManager* gameManager = nullptr;      // "GameManager"
  EnemySpawner* enemySpawner = nullptr;    // "EnemySpawner"

  // Set in the scene.
  GameObject* instructionFinger = nullptr;  // the finger; its child's Animator has the bool "move"
  // What the finger points at in the steps: the making button, the three
  // category tabs, skill slot 0, the shop button, the demon level-up, the
  // learned skill's equip button, the two upgrade category tabs. The finger
  // follows each target's centre as it is drawn, so a list that scrolls or a
  // layout that changes never leaves it pointing at nothing.
  std::vector<GameObject*> tutorialPos;
  GameObject* optionButton = nullptr;       // hidden during the tutorial
  GameObject* doubleSpeedButton = nullptr;  // hidden during the tutorial
  Image* shopButtonImage = nullptr;         // the button that opens the upgrade side
  Image* shopButtonIconImage = nullptr;     // and its icon
  Color disabledColor{0.42f, 0.38f, 0.44f, 1.f};  // the shop button's tint before the upgrade step
  // The skill the skill-use step lets a new player fire, learned and put in
  // slot 0 when that slot is still empty (a new game has no skill yet).
  int starterSkill = 0;
  float slideSeconds = 1.f;  // one slide of the finger from the first item to the second

  // Found when the produce step ends: the board items at that moment (handles:
  // a merge may destroy them before the merge step begins).
  std::vector<ObjectHandle> items;

  // ---- steps ----------------------------------------------------------------------------
  void ProduceTutorialStart();
  void ProduceTutorialEnd();
  void MergeTutorialStart();
  void MergeTutorialEnd();
  void WeaponTutorialStart();
  void ShieldTutorialStart();
  void PotionTutorialStart();
  void PotionTutorialEnd();
  void SkillUseTutorialStart();
  void SkillUseTutorialEnd();
  void UpgradeTutorialStart();
  void DemonLevelUpTutorialStart();
  void SkillEquipTutorialStart();
  void MakingUpgradeTutorialStart();
  void UpgradeDemonTutorialStart();
  void TutorialEnd();
  void CloseTutotrialInstruction();

  // ---- locks ----------------------------------------------------------------------------
  void SetButtonsForTutorial();
  void SetShopButtonColorForTutorial();

  // ---- the finger -----------------------------------------------------------------------
  // Shows the finger on tutorialPos[k], tapping; rotation in degrees, counter-clockwise.
  void ShowFingerAt(int k);
  void ShowFingerAt(int k, float rotation);
  void HideFinger();
  bool FingerShown() const;
  // tutorialPos index the finger points at (-1 when it slides or shows nothing).
  int fingerTarget() const { return fingerTarget_; }
  bool sliding() const { return slide_.IsActive(); }
  // Where the fingertip is, in screen pixels of the view.
  Vec2 FingerScreenPosition() const;
  // The instruction this manager last put on the line, whole (the line types it in).
  const std::string& lastInstruction() const { return lastInstruction_; }
  // The step's instruction in the chosen language (orders 0..11).
  std::string StepInstruction(int order) const;

  // ---- resume ---------------------------------------------------------------------------
  // What a start-up does with the stored order: the opening story, the
  // skill-use step, the making-upgrade step or nothing; then the locks.
  void ResumeTutorial();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  void Instruction(int order);  // types the step's instruction in on the line
  void FindItems();
  void StartSlide();
  Vec2 TargetCanvasPoint(const GameObject* target) const;
  void PlaceFinger(Vec2 canvas);
  void SetFingerMove(bool move);
  bool CanShowTarget(int k) const;
  void BringIntoView(const GameObject* target);
  Routine StartMergeAfter(float seconds);
  Routine StartSkillUseAfter(float seconds);
  Routine CloseInstructionAfter(float seconds);

  int fingerTarget_ = -1;
  Tween slide_;                  // the finger's slide in the merge step, kept to stop it
  bool waitingForPair_ = false;  // the merge step began before two items were on the board
  bool scrollPending_ = false;   // the step's target may need its list scrolled to it
  ObjectHandle slideFrom_, slideTo_;
  std::string lastInstruction_;
  int lastNumberView_ = tutorialLastNumber;  // what automation reads as tutorialLastNumber
};

// The finger's tap: while its Animator's "move" is on, the hand pulls back
// from the fingertip and presses in again, on real time (a paused game still
// shows where to tap).
class FingerTapMotion : public NamedComponent<FingerTapMotion> {
 public:
  static constexpr const char* kTypeName = "FingerTapMotion";
  float distance = 26.f;   // reference px the hand pulls back
  float period = 0.9f;     // real seconds of one tap
  float pressScale = 0.9f; // the hand's scale at the touch
  void Update() override;
  static void Expose(Registry& r);

 private:
  double phase_ = 0;  // real seconds into the current tap
};

}  // namespace df
