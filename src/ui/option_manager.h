// option_manager.h — the small screens around the game: the instruction line,
// the auto-merge recharge offer, the reward panels, the speed switch, the
// option panel with its volume sliders and the back key, the item book, the
// achievement panel's frame, the cloud panel and the review request.
//
// One class, declared once here; its member definitions live in files named by
// behaviour (ui/instruction_line.cpp, ui/auto_merge_offer.cpp,
// ui/option_panel.cpp, ui/item_book.cpp, ui/review_request.cpp, …).
#pragma once

#include <string>
#include <vector>

#include "core/money.h"
#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class Context;
class Text;
class Image;
class Button;
class Slider;
class Animator;
class ShopManager;
class GameManager;

class OptionManager : public NamedComponent<OptionManager> {
 public:
  static constexpr const char* kTypeName = "OptionManager";

  // References found at creation by scene-object name.
  ShopManager* shopManager = nullptr;
  GameManager* gameManager = nullptr;
  GameObject* achievementManager = nullptr;  // "AchievementManager", when the scene has one

  Color highlightedColor{1.f, 0.84f, 0.35f, 1.f};  // tint of a chosen tab

  // ---- instruction line -------------------------------------------------
  GameObject* instruction = nullptr;       // the line
  Text* instructionText = nullptr;         // its text
  Animator* instructionAnimator = nullptr; // plays the show-and-fade of a passing message
  float instructionHoldTime = 1.6f;        // seconds a passing message stays fully shown
  float instructionFadeTime = 0.6f;        // seconds it takes to fade out

  // Shows a short message: passing (`temp`) messages appear at once and fade,
  // lasting ones are typed in at 0.07 s a character and stay until replaced.
  void ShowInstruction(std::string text, bool temp);
  void HideInstruction();
  std::string instructionWhole;  // the whole text of the line last shown (a lasting one is typed in)

  // ---- auto-merge recharge offer ---------------------------------------
  int autoMergePrice = 5;  // gems
  GameObject* autoMergeReloadPanel = nullptr;
  Text* autoMergeReloadTitleText = nullptr;
  Text* autoMergeReloadContentText = nullptr;
  std::vector<Text*> autoMergeReloadButtonText;  // [0] accept, [1] decline

  void ShowAutoMergeReloadPanel();
  void ClickAutoMergeReloadYesButton();
  void ClickAutoMergeReloadNoButton();

  // ---- reward panels (ui/reward_panels.cpp) -------------------------------
  GameObject* adChestPanel = nullptr;          // the chest panel; pauses the game while open
  Text* adChestTitleText = nullptr;
  Text* adChestContentText = nullptr;
  Text* adChestAmountText = nullptr;
  Image* adChestRewardImage = nullptr;         // shows the reward kind
  std::vector<std::string> adChestRewardSprites;  // [0] gold, [1] gems
  std::vector<Text*> adChestButtonText;        // [0] multiplied claim, [1] plain claim
  int adChestRewardMulitpleNumber = 4;         // multiple of the current chest, 4..8
  int rewardType = 0;                          // 0 gold, 1 gems
  Money rewardAmount;                          // plain amount of the current chest
  GameObject* initGetGoldPanel = nullptr;      // the offline-gold panel; the game runs behind it
  Text* initGetGoldTitleText = nullptr;
  Text* initGetGoldContentText = nullptr;
  Text* initGetGoldAmountText = nullptr;
  std::vector<Text*> initGetGoldButtonText;    // [0] multiplied claim, [1] plain claim
  int initGetGoldMultipleNumber = 3;           // multiple of the offline gold, 3..6

  void ShowAdChestPanel();
  Money CalculateRewardAmount(int type);
  void ClickAdChestAdsButton();
  void SuccessAdChestAds();
  void ClickAdChestNormalButton();
  void ShowInitGetGoldPanel(Money amount);
  void ClickInitGetGoldAdsButton();
  void SuccessInitGetGoldAds();
  void ClickInitGetGoldNormalButton();

  // ---- double speed (ui/double_speed.cpp) ---------------------------------
  // The switch itself, `doubleSpeed`, is per-process state in UiStatics.
  Image* doubleSpeedIcon = nullptr;            // the speed button's picture
  std::vector<std::string> doubleSpeedIconSprite;  // [0] normal speed, [1] double speed
  Text* doubleTimerCoolTimeText = nullptr;     // stored double-speed time left; hidden when none

  void ClickDoubleSpeed();
  void StartDoubleTimerCoolTimeDecreaser();
  Routine DoubleTimerCoolTimeDecreaser();

  // ---- cloud panel and leaderboard (ui/cloud_panel.cpp) ------------------
  GameObject* cloudSavePanel = nullptr;
  Text* cloudTitleText = nullptr;
  Text* cloudContentText = nullptr;
  std::vector<Text*> cloudButtonText;  // [0] save, [1] load
  GameObject* CloudSaveButton = nullptr;  // the option panel's entry to the cloud panel

  void ClickRankButton();
  void ClickCloudSaveButton();
  void ExitCloudSavePanel();
  void SaveDataToCloud();
  void LoadDataFromCloud();
  void SetCloudText();
  // The save string through the system clipboard: a copy the player keeps, and
  // back (a whole save replaces the game, which then restarts on it).
  void CopySaveToClipboard();
  void SaveShortcut();  // Ctrl+S: saves now and says so
  void PasteSaveFromClipboard();
  static void ExposeCloudPanel(Registry& r);

  // ---- option panel, volume, back key (ui/option_panel.cpp) ----------------
  GameObject* optionPanel = nullptr;
  std::vector<Text*> optionMenuTexts;   // [0] achievements, [1] ranking, [2] book, [3] cloud save, [4] exit
  Slider* bgmSlider = nullptr;          // music volume, 0..1
  Slider* sfxSlider = nullptr;          // effect volume, 0..1

  void SetOptionText();
  void SetSliderPos();
  void SetOptionButtonsForPlatform();
  void OpenOptionPanel();
  void CloseOptionPanel();
  void ChangeBGM(float volume);
  void ChangeSFX(float volume);
  void ExitGame();
  // The back key: closes the topmost panel this component knows, else opens
  // the option panel when nothing pauses the game and the tutorial is over.
  void BackKey();

  // ---- battery saver (ui/battery_saver.cpp) ---------------------------------
  // A toggle on the option panel that holds the window to fewer frames a
  // second; kept in the preference store beside the save, not in the save.
  bool batterySaver = false;
  int batterySaverFrameRate = 30;       // frames per second while it is on
  int normalFrameRate = 60;             // and while it is off
  GameObject* batterySaverCheck = nullptr;  // the toggle's mark, shown while on
  Text* batterySaverText = nullptr;         // the toggle's label

  void SetBatterySaver(bool on);  // applies, shows and stores it
  void ClickBatterySaver();       // the toggle's press
  void ShowBatterySaver();        // label in the player's language and the mark

  // ---- achievement panel's frame (its rows come with the achievements) -----
  Text* achievementTitleText = nullptr;
  GameObject* achievementPanel = nullptr;
  void OpenAchievementPanel();
  void CloseAchievementPanel();

  // ---- item book (ui/item_book.cpp) -----------------------------------------
  GameObject* bookPanel = nullptr;
  int bookCategoryNumber = 0;                  // 0 weapon, 1 shield, 2 potion
  std::vector<Image*> bookCategoryButtonImages;  // the three tabs
  std::vector<Image*> bookIconImages;          // one cell per catalog level, 0..31
  std::vector<Button*> bookIconButtons;
  std::string defaultBookItemImage = "book_unknown";  // picture of a level not reached yet
  Color bookLockedColor{0.45f, 0.45f, 0.5f, 1.f};     // grey of such a cell

  void OpenBookPanel();
  void CloseBookPanel();
  void ChangeBookCategory(int number);
  void OpenItemInfo(int number);

  // ---- review request (ui/review_request.cpp) ---------------------------------
  GameObject* reviewPanel = nullptr;
  Text* reviewTitleText = nullptr;
  Text* reviewExplanationText = nullptr;
  std::vector<Text*> reviewButtonText;  // [0] yes, [1] no

  void OpenReviewPanel();
  void YesReview();
  void NoReview();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  void BindCloudPanel();  // the cloud panel's and the rank entry's buttons
  void LoadBatterySaver();  // the stored choice, at start
  Tween typing_;   // the running typing of a lasting message
  Tween fading_;   // the running fade of a passing message
  void BindShellButtons();   // the option panel's, the book's and the review's buttons
  static void ExposeShell(Registry& r);  // the fields and operations of the three files above
};

}  // namespace df
