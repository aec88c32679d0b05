// shop_manager.h — the shop controller: production, the merge board,
// auto-merge, equipment and the item-information panel, the shop's start-up
// and its two sides (and, built by later work, upgrades and skills).
//
// One class, declared once here. Member definitions are split by behaviour:
//   board/production.cpp      formulas, the production timer, the making button, rebuilding
//   board/merging.cpp         Merge and the level-cap guard
//   board/auto_merge.cpp      the auto-merge button, its timers and the pulling scan
//   board/equipment.cpp       the information panel and the category tabs
//   shop/shop_startup.cpp     creation, the start order, the two sides
//   shop/upgrade_categories.cpp  the upgrade side's category buttons
//   shop/upgrade_prices.cpp   the two price rules
//   shop/upgrade_rows.cpp     the production and character rows, their texts
//   shop/upgrade_purchases.cpp  buying a level of a line
//   shop/upgrades_expose.cpp  the upgrade lines' fields and operations for automation
//   shop/skill_shop.cpp       the skill panel: demon level-up, skill level-ups, equip mode, slot icons
//   shop/skill_slots.cpp      the four slots: firing, cooldowns, the cooldown factors, evolution
//   shop/skill_shop_expose.cpp   the skill side's fields and operations for automation and scene data
//   shop/awaiting_parts.cpp   start-order calls into the upgrade, skill and tutorial parts
//   shop/stage_offers.cpp     the offer list, the gem-for-gold exchange, the stage texts
//
// Layout below: per-process statics, then the fields by behaviour, then the
// operations by behaviour.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/money.h"
#include "shop/upgrade.h"
#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;
class Text;
class Image;
class Animator;
class Button;
class GameManager;
class OptionManager;
class ObjectPooler;
class Items;
struct Upgrade;
struct Skill;
struct Inapp;

// What the shop keeps static for the whole process.
struct ShopStatics {
  bool autoMerging = false;  // a pair is being pulled together: hands off the board
  int itemLastNumber = 31;   // last catalogued item level
};

class ShopManager : public NamedComponent<ShopManager> {
 public:
  static constexpr const char* kTypeName = "ShopManager";
  static constexpr float kSpeedUpTapSeconds = 1.f;  // what one tap on an empty stock takes off the making timer

  // Statics, through the process context.
  static bool& AutoMerging(Context& ctx);
  static int ItemLastNumber(Context& ctx);

  // ---- references found at creation ---------------------------------------
  GameManager* gameManager = nullptr;        // "GameManager"
  GameObject* skillManager = nullptr;        // "SkillManager"
  OptionManager* optionManager = nullptr;    // "OptionManager"
  GameObject* inhouseManager = nullptr;      // "InhouseManager"
  GameObject* tutorialManager = nullptr;     // "TutorialManager"
  ObjectPooler* particleObjectPooler = nullptr;  // "ParticleObjectPooler"

  // ---- production ------------------------------------------------------------
  float minX = -2.8f, maxX = 3.3f, minY = -5.f, maxY = -0.5f;  // board bounds, world units
  float basicMakingTime = 15.f;        // seconds
  float currentMakingTimeAmount = 0.f; // seconds towards the next unit of stock; not saved
  int basicMakingMaxNumber = 3;        // stock maximum before upgrades
  int basicPossessMaxNumber = 10;      // items per board before upgrades
  float basicAutoMergeTime = 100.f;    // seconds
  std::vector<Upgrade*> makingUpgradePro;  // the five production lines (content)
  std::vector<Upgrade*> upgradePro;        // the seven character lines (content)
  std::vector<Skill*> skillUpgradePro;     // the eleven skills by skill number (content)
  std::string itemTemplate = "item";   // prefab of a board item
  GameObject* itemSpawnPos = nullptr;  // where new items appear (the making button)
  std::vector<GameObject*> makingPanels;  // the three boards
  int itemCategory = 0;                // board shown; -1 on the upgrade side
  Text* currentMakableItemNumberText = nullptr;      // "S/Smax"
  Image* currentMakableItemTimerImage = nullptr;     // radial ring to the next unit
  std::vector<Text*> currentBeMadeItemNumberText;    // "N/Cmax" per board
  Animator* makingButtonHammerAnimator = nullptr;    // trigger "Earn"

  // ---- auto-merge ------------------------------------------------------------
  GameObject* autoMergeButton = nullptr;
  float autoMergeCoolTime = 3600.f;    // seconds of recharge
  Text* autoMergeTimeText = nullptr;
  Image* autoMergeCooltimeImage = nullptr;
  Animator* autoMergeButtonAnimator = nullptr;  // bool "Activate"
  Color autoMergeColor{1.f, 0.85f, 0.2f, 1.f};  // the time's colour while running
  bool autoMergeCoolTimeLeftOnly = false;       // only the recharge is running
  bool mergeFlag = false;                       // one merge done in the current scan

  // ---- equipment and item info ---------------------------------------------
  GameObject* itemInfoPanel = nullptr;
  Text* infoTitleText = nullptr;
  Image* infoItemImage = nullptr;
  Text* infoItemAbilityText = nullptr;
  Text* infoItemLevelText = nullptr;   // the panel's level badge
  Text* infoConfirmButtonText = nullptr;
  GameObject* newItemParticle = nullptr;
  std::vector<Image*> makingButtonImage;  // the three category tabs
  Color highlightedColor{1.f, 0.84f, 0.35f, 1.f};
  bool potionTutorial = false;         // the potion step was ended here

  // ---- the two sides ---------------------------------------------------------
  std::vector<GameObject*> normalPanels;  // 0 production upgrades, 1 character, 2 demon and skills
  GameObject* makingPanelButtons = nullptr;
  GameObject* upgradePanelButtons = nullptr;
  std::vector<Image*> upgradeButtonsImage;
  Image* bottomMakingButtonImage = nullptr;
  Image* bottomUpgradeButtonImage = nullptr;

  // ---- skill shop --------------------------------------------------------------
  // One skill's row on the skill panel (scene references).
  struct SkillUpgradeList {
    Image* upgradeIconImage = nullptr;            // the skill's icon
    GameObject* skillUpgradeIconImage = nullptr;  // mark of an evolved skill
    Text* upgradeCurrentLevel = nullptr;          // "Lv. n"
    Text* upgradeTitleText = nullptr;             // title and cooldown
    Text* upgradeExplanationText = nullptr;       // description, the effect now ▶ next
    Button* purchaseButton = nullptr;             // buys the next level
    Text* upgradePriceText = nullptr;             // price or "MAX"
    GameObject* skillLevelupButton = nullptr;     // the evolution button
    GameObject* upgradeLockGameObject = nullptr;  // cover of an unlearned skill; its parent is the row
  };
  // One slot in the battle interface (scene references).
  struct SkillList {
    Image* skillIconImage = nullptr;      // icon of the equipped skill
    Button* skillButton = nullptr;        // the tap target; carries an Animator ("Shake") and an Image
    Image* skillCoolTimeImage = nullptr;  // radial fill, cooldown left ÷ full
    Text* skillCoolTimeText = nullptr;    // whole seconds left, only while cooling
  };
  std::vector<SkillUpgradeList> skillUpgradeList;  // 11 rows by skill number
  std::vector<Button*> skillEquipButtons;           // 11 equip buttons by skill number
  Text* purchaseNewSkillTitle = nullptr;            // the demon level-up row
  Text* purchaseNewSkillLevelText = nullptr;
  Text* purchaseNewSkillExplanation = nullptr;
  Text* purchaseNewSkillPriceText = nullptr;
  GameObject* purchaseNewSkillButton = nullptr;
  Money basicPurchaseNewSkillPrice{20000.0};
  float buyNewSkillIncreaseAmount = 5.f;           // price factor per demon level
  int skillOrderIndex = 1;                         // next row position while the rows are ordered
  int EquipableSkillNumber = -1;                   // skill being equipped, -1 outside equip mode
  std::vector<SkillList> skillList;                // the four slots
  Image* skillBackgroundPanel = nullptr;           // darkens the screen in equip mode
  Color skillDeactiveColor{0.45f, 0.42f, 0.5f, 1.f};  // tint of an empty slot
  // Evolution (halving one skill's cooldown for each 50 stages).
  int getSkillCoolTimeUpgradeNumber = -1;          // skill chosen while the panel is open
  GameObject* skillCoolTimeUpgradePanel = nullptr;
  Text* skillCoolTimeUpgradeTitleText = nullptr;
  Text* skillCoolTimeUpgradeExplanationText = nullptr;
  Text* yesSkillCoolTimeButtonText = nullptr;
  Text* noSkillCoolTimeButtonText = nullptr;

  // ---- production operations -----------------------------------------------
  float CalculateFinalMakingTime(int level) const;
  int CalculateFinalMakingMaxNumber(int level) const;
  int CalculateFinalPossessMaxNumber(int level) const;
  int CalculateFinalMinimumItemProduceLevel(int level) const;
  float CalculateFinalAutoMakingItemTime(int level) const;
  // The four values at the levels bought (T, Smax, Cmax, Lmin).
  float MakingTime() const;
  int MakingMax() const;
  int PossessMax() const;
  int MinimumLevel() const;
  static int ReturnMinutes(float time);
  static int ReturnLeftSeconds(float time);

  Routine MakingItem();
  void ProduceItem(int categoryNumber);
  void SetCurrentMakableItemNumberText();
  void SetCurrentMakableItemTimerImage();
  void ChangeCurrentMakingPanelImageAndText();
  void InitCurrentBeMadeItemsOnTheBoard();
  void CheckMinimumItemLevelIsHigherThanProducingItems();
  Routine MoveToCenterItem(ObjectHandle item);
  Routine InitMoveItemAtTheBeginning(ObjectHandle item);

  // Items still gliding onto the board (automation waits for them to settle).
  int ItemsInMotion() const { return itemsInMotion_; }
  // A new item of a category and level on its board, looking its level.
  Items* CreateItem(int category, int level, Vec2 world);
  // Puts the picture and badge of `level` on an item.
  void SetItemLook(Items& item, int level);

  // ---- merging ----------------------------------------------------------------
  // Whether two items of this level may merge (the next level has a counter).
  static bool CanMergeLevel(int level);
  void Merge(Items* item, Items* anotherItem);

  // ---- auto-merge operations ----------------------------------------------------
  void SetAutoMergeButton();
  void ActivateAutoMerge();
  void InitActivateAutoMerge();
  void StartCorAutoMergeCoolTimer();
  Routine AutoMergeTimer();
  Routine AutoMergeCoolTimer();
  Routine ActiveAutoMerge();
  // "m:ss" of a time in seconds, whole hours dropped.
  static std::string TimeText(float seconds);

  // ---- equipment and item info operations ---------------------------------------
  void SetItemInfoPanel(int categoryNumber, int itemNumber, std::string title, bool newItemEffectAndSound,
                        bool overLevel);
  void CloseItemInfoPanel();
  void ChangeItemCategory(int categoryNumber);

  // ---- sides ---------------------------------------------------------------------
  void ChangePanel(bool makingPanel);
  void ChangeMakingButtonColors(int number);

  // ---- start-order calls into the upgrade and skill parts (later work) -------------
  void FixCoolTimeUpgradeData();
  void SetMakingUpgradeProperty();
  void SetUpgradeProperty();
  void SetSkillUpgradeProperty();
  void SetInappListText();
  void CheckPurchaseNewSkillAvailable();
  void SetAvailableSkillList();
  void InitSkilCoolTimeDecreaser();
  void CalculateSkillAvailablePoint();
  void SetCoolTimeUpgradedSkillSlots();

  // ---- skill shop operations -------------------------------------------------------
  void PurchaseNewSkill();
  void PurchaseSkillUpgrade(int num);
  void EquipSkillButton(int skillNum);
  void CancelEquipSkill();
  // The explanation of skill s's row at level n, in the current language ("" above skill 10).
  std::string SkillExplanationText(int skillNum, int level);
  bool EquipState() const { return equipState; }
  Money CurrentPurchaseNewSkillPrice() const { return currentPurchaseNewSkillPrice; }

  // ---- skill slots and evolution --------------------------------------------------------
  void ClickSkillButton(int skillLocationNumber);
  Routine CoolTimeDecreaser(int skillLocationNumber);
  // F(s): the full cooldown of skill s, its content cooldown × its factor.
  float FullCoolTime(int skillNum) const;
  void SetCoolTimeUpgradeButtons(bool pointLeft);
  void GetSkillCoolTimeUpgrade(int skillNum);
  void SetSkillCoolTimePanelText();
  void YesUpgradeSkillCoolTime();
  void NoUpgradeSkillCoolTime();

  // ---- offer list and stage texts (shop/stage_offers.cpp) -----------------------------
  // One row of the offer list: the scene object "OfferRow<N>", its button "OfferBuy<N>".
  struct InappList {
    Image* inappIconImage = nullptr;
    Text* inappTitleText = nullptr;
    Text* inappExplanationText = nullptr;
    Text* inappPriceText = nullptr;
    GameObject* purchaseButtonGB = nullptr;  // the row's button
  };
  std::vector<InappList> inappList;  // by row number; rows without an object stay empty
  std::vector<Inapp*> inappPro;      // the rows' assets by row number (null where none)

  Money CalculateInappPurchaseGoldAmount();
  void BuyInappItems(int number);
  void HaveToChangeTextByTheme();
  void FindOfferRows();  // the rows' scene objects and assets, and their buttons

  // ---- the upgrade side's category buttons --------------------------------------------
  void ChangeUpgradeCategory(int num);
  void ChangeUpgradeButtonColors(int number);

  // ---- upgrade lines: rows, prices, purchases ---------------------------------------
  // One row of the upgrade side, all scene references.
  struct UpgradeList {
    Image* upgradeIconImage = nullptr;
    Text* upgradeCurrentLevel = nullptr;     // "Lv. n"
    Text* upgradeTitleText = nullptr;
    Text* upgradeExplanationText = nullptr;  // description, then the effect now and after the next level
    Button* purchaseButton = nullptr;        // not interactable at the maximum level
    Text* upgradePriceText = nullptr;        // price of the next level, or "MAX"
    Image* upgradePriceImage = nullptr;      // gold or gem icon
  };
  std::vector<UpgradeList> makingUpgradeList;  // the five production rows
  std::vector<UpgradeList> upgradeList;        // the seven character rows
  std::string goldImage = "hud_gold";          // price icons (picture names)
  std::string gemImage = "ui_gem";
  Color purchaseButtonColor{1.f, 0.81f, 0.3f, 1.f};   // a purchase button that can be pressed
  Color maxButtonColor{0.55f, 0.52f, 0.6f, 1.f};      // and one at the maximum level

  static Money CalculateUpgradePriceByIncrementFunc(Money basicPrice, float increaseAmount, int level);
  static Money CalculateUpgradePriceByExponentialFunc(Money basicPrice, float increaseAmount, int level);
  // The explanation of a row at a level, in the text set of the language index.
  std::string MakingUpgradeExplanation(int line, int level, int languageNum) const;
  static std::string UpgradeExplanation(const Upgrade& a, int level, int languageNum);
  void PurchaseMakingUpgrade(int num);
  void PurchaseUpgrade(int num);
  // Binds each row's purchase button to its line (at creation).
  void BindUpgradePurchaseButtons();
  static void ExposeUpgrades(Registry& r);

  // ---- lifecycle -------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  static void Expose(Registry& r);
  static void ExposeSkills(Registry& r);
  static void ExposeOffers(Registry& r);  // the offer list's part of the description

  // ---- calls into the tutorial (later work); empty until it exists -------------------

  void TutorialProduceEnd();
  void TutorialMergeEnd();
  void TutorialShieldStart();
  void TutorialPotionStart();
  void TutorialPotionEnd();
  void TutorialDemonLevelUpStart();
  void TutorialHideFinger();
  void TutorialUpgradeDemonStart();
  void TutorialEnd();
  void TutorialSkillEquipStart();
  void TutorialMakingUpgradeStart();
  void TutorialSkillUseEnd();

 private:
  Money currentPurchaseNewSkillPrice;  // price of the next demon level
  bool equipState = false;             // equip mode is on
  std::vector<uint32_t> coolRoutines_;  // running cooldown routine per slot, 0 none
  void BindSkillButtons();             // the skill side's buttons, bound once the references are set
  void SetSlotShake(bool shake, bool onlyReady);
  void StartCoolTimeDecreaser(int slot);  // the slot's one cooldown routine, replacing a running one
  int prevCategory = 0;  // category to return to from the upgrade side
  // What each upgrade row last showed, and from what: a refresh rewrites only the
  // rows whose line, level, text set or production bases changed (a purchase
  // changes one), so buying many levels in a row stays cheap.
  struct ShownUpgradeRow {
    Upgrade line;              // the content the row was written from
    int level = -1;
    int languageNum = -1;
    std::array<float, 5> bases{};  // basicMakingTime, stock, board, auto-merge; unused for character rows
  };
  std::vector<ShownUpgradeRow> shownMakingRows_, shownUpgradeRows_;
  void RefreshUpgradeRow(UpgradeList& row, Upgrade& a, ShownUpgradeRow& shown, int level, int languageNum,
                         const std::array<float, 5>& bases, bool making, int line);
  // Running auto-merge routines: a second start replaces the first, so two
  // recharges never count down at once.
  int itemsInMotion_ = 0;
  uint32_t autoMergeTimerRoutine_ = 0;
  uint32_t autoMergeCoolRoutine_ = 0;
  uint32_t autoMergeScanRoutine_ = 0;
  void StartAutoMergeRoutines(bool activateSound);  // the activate sound for a press, not a resume
  void ShowAutoMergeTime(float seconds);
};

}  // namespace df
