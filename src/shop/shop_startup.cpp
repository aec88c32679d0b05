// shop_startup.cpp — the shop controller's creation (references, content),
// its start order, the switch between the making and upgrade sides, and its
// description for automation and scene data.
#include <stdexcept>
#include <string>

#include "battle/game_manager.h"
#include "board/items.h"
#include "core/data_manager.h"
#include "core/money_json.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "shop/shop_content.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {
// The shop's buttons, bound by scene-object name (hidden ones included).
void Bind(Scene& s, const char* name, std::function<void()> fn) {
  // A name that is missing from the scene, or an object without a Button, is passed over silently,
  // so a scene may leave out buttons it does not use. The handler is appended, so listeners
  // already on the button keep working.
  if (GameObject* o = s.FindAny(name))
    if (auto* b = o->GetComponent<Button>()) b->onClick.push_back(std::move(fn));
}

// The index-th item lying on a board, in sibling order; an error for automation otherwise.
Items* BoardItemAt(ShopManager& s, int category, int index) {
  // The category is checked for a negative value before the cast, since -1 turned into an unsigned
  // size would become huge. A null board entry falls through to the same error as an unknown
  // category.
  if (category >= 0 && static_cast<size_t>(category) < s.makingPanels.size() && s.makingPanels[category]) {
    // Counts only live children tagged "Item" that carry an Items component. With the children
    // item A, a destroyed item, an untagged decoration and item B, index 0 gives A and index 1
    // gives B. A negative index matches nothing and ends in the error below.
    int seen = 0;
    for (const auto& child : s.makingPanels[category]->children())
      if (Items* it = child->destroyed() || child->tag != "Item" ? nullptr : child->GetComponent<Items>())
        if (seen++ == index) return it;
  }
  throw std::runtime_error("board " + std::to_string(category) + " has no item " + std::to_string(index));
}
}  // namespace

// Gathers what the other methods rely on: scene references, pointers to the content entries and
// the button handlers. Each lookup may come back empty and then leaves its member as it was, so
// users of these members have to allow for null.
void ShopManager::Awake() {
  auto find = [this](const char* name) { return scene().Find(name); };
  if (GameObject* o = find("GameManager")) gameManager = o->GetComponent<GameManager>();
  skillManager = find("SkillManager");
  if (GameObject* o = find("OptionManager")) optionManager = o->GetComponent<OptionManager>();
  inhouseManager = find("InhouseManager");
  tutorialManager = find("TutorialManager");
  if (GameObject* o = find("ParticleObjectPooler")) particleObjectPooler = o->GetComponent<ObjectPooler>();
  ShopContent& content = ctx().Get<ShopContent>();
  // Each of the three lists is filled only when it is still empty, so entries already set on the
  // component win over the content. The lists hold the addresses of the content's own entries, not
  // copies: run-time values written through them land in the content, and its containers must not
  // move their elements afterwards.
  if (makingUpgradePro.empty())
    for (Upgrade& u : content.makingUpgrades) makingUpgradePro.push_back(&u);
  if (upgradePro.empty())
    for (Upgrade& u : content.characterUpgrades) upgradePro.push_back(&u);
  // The order of the content is kept because the position in this list is the skill number, which
  // SkillManager::SkillAmountNow uses as its index.
  if (skillUpgradePro.empty())
    for (Skill& sk : content.skills) skillUpgradePro.push_back(&sk);
  Scene& sc = scene();
  // The handlers capture this shop by pointer, so the buttons must not fire once it is destroyed.
  // The making button both switches sides and produces; ChangePanel decides which from the current
  // category.
  Bind(sc, "MakingButton", [this] { ChangePanel(true); });
  Bind(sc, "UpgradeButton", [this] { ChangePanel(false); });
  // The tab numbers are the item categories and also the indexes into makingPanels and
  // makingButtonImage, so all three must keep the same order.
  Bind(sc, "WeaponTab", [this] { ChangeItemCategory(0); });
  Bind(sc, "ShieldTab", [this] { ChangeItemCategory(1); });
  Bind(sc, "PotionTab", [this] { ChangeItemCategory(2); });
  Bind(sc, "AutoMergeButton", [this] { ActivateAutoMerge(); });
  Bind(sc, "ItemInfoConfirmButton", [this] { CloseItemInfoPanel(); });
  Bind(sc, "UpgradeCategory0", [this] { ChangeUpgradeCategory(0); });
  Bind(sc, "UpgradeCategory1", [this] { ChangeUpgradeCategory(1); });
  Bind(sc, "UpgradeCategory2", [this] { ChangeUpgradeCategory(2); });
  Bind(sc, "UpgradeCategory3", [this] { ChangeUpgradeCategory(3); });
  FindOfferRows();
  BindUpgradePurchaseButtons();
  BindSkillButtons();
  // A new shop has no pull running: a lock left by a shop that went away mid-pull must not hold.
  AutoMerging(ctx()) = false;
}

// The texts, timers and board counts are set up before the making routine is started, so keep new
// set-up steps that the routine depends on above StartCoroutine.
void ShopManager::Start() {
  FixCoolTimeUpgradeData();
  SetMakingUpgradeProperty();
  SetUpgradeProperty();
  SetSkillUpgradeProperty();
  SetInappListText();
  CheckPurchaseNewSkillAvailable();
  SetAvailableSkillList();
  InitSkilCoolTimeDecreaser();
  InitCurrentBeMadeItemsOnTheBoard();
  SetCurrentMakableItemNumberText();
  SetCurrentMakableItemTimerImage();
  ChangeCurrentMakingPanelImageAndText();
  StartCoroutine(MakingItem());
  // Highlights the first making button, the one for category 0, and turns the others white.
  ChangeMakingButtonColors(0);
  SetAutoMergeButton();
  CalculateSkillAvailablePoint();
  SetCoolTimeUpgradedSkillSlots();
}

void ShopManager::OnDisable() {
  // Our routines stop with us; so does any pull they were making.
  AutoMerging(ctx()) = false;
  // The stored routine numbers and the count of moving items describe work that has ended with the
  // component. Clearing them keeps stale values from being taken for running routines when the
  // shop is enabled again.
  autoMergeTimerRoutine_ = autoMergeCoolRoutine_ = autoMergeScanRoutine_ = 0;
  itemsInMotion_ = 0;
  coolRoutines_.clear();
}

// Repaints the whole row on each call, so no earlier highlight needs to be remembered. With three
// images and number 1, images 0 and 2 become white and image 1 gets the highlight; a number
// outside the row, such as -1, leaves them all white.
void ShopManager::ChangeMakingButtonColors(int number) {
  for (size_t i = 0; i < makingButtonImage.size(); ++i)
    if (makingButtonImage[i])
      makingButtonImage[i]->color = static_cast<int>(i) == number ? highlightedColor : Color{1, 1, 1, 1};
}

// Opens the making side (true) or the upgrade side (false). An itemCategory of -1 marks the
// upgrade side, and prevCategory remembers the board to return to. For example, leaving from
// category 2 stores 2 and sets -1; the next making press restores 2 and shows that board without
// producing, and the press after that produces.
void ShopManager::ChangePanel(bool makingPanel) {
  // A running auto-merge holds the player on the making side. Only leaving is refused; a press on
  // the making button still gets through.
  if (AutoMerging(ctx()) && !makingPanel) return;
  DataManager* dm = DataManager::Instance(ctx());
  const int order = dm->tutorialOrder;
  // The tutorial locks one side at a time: steps 7 to 10 refuse the making side and steps below 6
  // refuse the upgrade side. Step 6 lets both through. These checks must stay above the hiding of
  // panels, or a refused press would leave the screen empty.
  if (makingPanel && order >= 7 && order <= 10) return;
  if (!makingPanel && order < 6) return;
  SoundManager* sound = SoundManager::Instance(ctx());
  // Everything is hidden first and one panel is shown again later, so each path below must end by
  // activating its own panel, even when the side does not change.
  for (GameObject* p : normalPanels)
    if (p) p->SetActive(false);
  for (GameObject* p : makingPanels)
    if (p) p->SetActive(false);
  // Guards the index because the category can be -1 or exceed the boards that the scene provides;
  // in that case no board is shown.
  auto showBoard = [this](int c) {
    if (c >= 0 && static_cast<size_t>(c) < makingPanels.size() && makingPanels[c]) makingPanels[c]->SetActive(true);
  };
  if (makingPanel) {
    if (makingPanelButtons) makingPanelButtons->SetActive(true);
    if (upgradePanelButtons) upgradePanelButtons->SetActive(false);
    if (itemCategory >= 0) {
      // Already on the making side: the big button produces.
      showBoard(itemCategory);
      // Runs after the board has been shown again, since the loop above has just hidden it. This
      // path plays no click sound of its own.
      ProduceItem(itemCategory);
    } else {
      if (sound) sound->ClickSound();
      // Must come before the lines below, which pick the board and the highlighted tab from
      // itemCategory.
      itemCategory = prevCategory;
      ChangeCurrentMakingPanelImageAndText();
      showBoard(itemCategory);
      if (bottomUpgradeButtonImage) bottomUpgradeButtonImage->color = Color{1, 1, 1, 1};
      if (bottomMakingButtonImage) bottomMakingButtonImage->color = highlightedColor;
      ChangeMakingButtonColors(itemCategory);
    }
    return;
  }
  if (sound) sound->ClickSound();
  // Index 2 is the upgrade side's panel, so the list needs at least three entries for it to
  // appear.
  if (normalPanels.size() > 2 && normalPanels[2]) normalPanels[2]->SetActive(true);
  if (makingPanelButtons) makingPanelButtons->SetActive(false);
  if (upgradePanelButtons) upgradePanelButtons->SetActive(true);
  // The check matters when the upgrade button is pressed twice: itemCategory is already -1 the
  // second time, and storing that would lose the board to return to. The next making press would
  // then restore -1 and show no board.
  if (itemCategory != -1) prevCategory = itemCategory;
  itemCategory = -1;
  if (bottomUpgradeButtonImage) bottomUpgradeButtonImage->color = highlightedColor;
  if (bottomMakingButtonImage) bottomMakingButtonImage->color = Color{1, 1, 1, 1};
  ChangeUpgradeButtonColors(2);
  // Uses the step read on entry. Opening the upgrade side at step 6 moves the tutorial to 7 before
  // the next lesson starts, and from then on the check at the top refuses the making side until
  // step 10 has passed.
  if (order == 6) {
    dm->tutorialOrder = 7;
    TutorialDemonLevelUpStart();
  }
}

// Describes the component to the registry. The quoted names are what automation and scene data
// refer to, so renaming a C++ member is harmless while its string stays the same, but changing a
// string breaks whatever uses it.
void ShopManager::Expose(Registry& r) {
  Upgrade::Expose(r);
  // Field gives access to a member directly, while FieldFn goes through a function returning a
  // reference. The two statics need the latter because they live in ShopStatics, held by the
  // context and not by the shop.
  r.Component<ShopManager>("ShopManager")
      // statics
      .FieldFn("autoMerging", [](ShopManager& s) -> bool& { return s.ctx().Get<ShopStatics>().autoMerging; })
      .FieldFn("itemLastNumber", [](ShopManager& s) -> int& { return s.ctx().Get<ShopStatics>().itemLastNumber; })
      // references
      .Field("gameManager", &ShopManager::gameManager)
      .Field("skillManager", &ShopManager::skillManager)
      .Field("optionManager", &ShopManager::optionManager)
      .Field("inhouseManager", &ShopManager::inhouseManager)
      .Field("tutorialManager", &ShopManager::tutorialManager)
      .Field("particleObjectPooler", &ShopManager::particleObjectPooler)
      // production
      .Field("minX", &ShopManager::minX)
      .Field("maxX", &ShopManager::maxX)
      .Field("minY", &ShopManager::minY)
      .Field("maxY", &ShopManager::maxY)
      .Field("basicMakingTime", &ShopManager::basicMakingTime)
      .Field("currentMakingTimeAmount", &ShopManager::currentMakingTimeAmount)
      .Field("basicMakingMaxNumber", &ShopManager::basicMakingMaxNumber)
      .Field("basicPossessMaxNumber", &ShopManager::basicPossessMaxNumber)
      .Field("basicAutoMergeTime", &ShopManager::basicAutoMergeTime)
      .Field("makingUpgradePro", &ShopManager::makingUpgradePro)
      .Field("upgradePro", &ShopManager::upgradePro)
      .Field("itemTemplate", &ShopManager::itemTemplate)
      .Field("itemSpawnPos", &ShopManager::itemSpawnPos)
      .Field("makingPanels", &ShopManager::makingPanels)
      .Field("itemCategory", &ShopManager::itemCategory)
      .Field("currentMakableItemNumberText", &ShopManager::currentMakableItemNumberText)
      .Field("currentMakableItemTimerImage", &ShopManager::currentMakableItemTimerImage)
      .Field("currentBeMadeItemNumberText", &ShopManager::currentBeMadeItemNumberText)
      .Field("makingButtonHammerAnimator", &ShopManager::makingButtonHammerAnimator)
      // auto-merge
      .Field("autoMergeButton", &ShopManager::autoMergeButton)
      .Field("autoMergeCoolTime", &ShopManager::autoMergeCoolTime)
      .Field("autoMergeTimeText", &ShopManager::autoMergeTimeText)
      .Field("autoMergeCooltimeImage", &ShopManager::autoMergeCooltimeImage)
      .Field("autoMergeButtonAnimator", &ShopManager::autoMergeButtonAnimator)
      .Field("autoMergeColor", &ShopManager::autoMergeColor)
      .Field("autoMergeCoolTimeLeftOnly", &ShopManager::autoMergeCoolTimeLeftOnly)
      .Field("mergeFlag", &ShopManager::mergeFlag)
      // equipment and item info
      .Field("itemInfoPanel", &ShopManager::itemInfoPanel)
      .Field("infoTitleText", &ShopManager::infoTitleText)
      .Field("infoItemImage", &ShopManager::infoItemImage)
      .Field("infoItemAbilityText", &ShopManager::infoItemAbilityText)
      .Field("infoItemLevelText", &ShopManager::infoItemLevelText)
      .Field("infoConfirmButtonText", &ShopManager::infoConfirmButtonText)
      .Field("newItemParticle", &ShopManager::newItemParticle)
      .Field("makingButtonImage", &ShopManager::makingButtonImage)
      .Field("highlightedColor", &ShopManager::highlightedColor)
      .Field("potionTutorial", &ShopManager::potionTutorial)
      // sides
      .Field("normalPanels", &ShopManager::normalPanels)
      .Field("makingPanelButtons", &ShopManager::makingPanelButtons)
      .Field("upgradePanelButtons", &ShopManager::upgradePanelButtons)
      .Field("upgradeButtonsImage", &ShopManager::upgradeButtonsImage)
      .Field("bottomMakingButtonImage", &ShopManager::bottomMakingButtonImage)
      .Field("bottomUpgradeButtonImage", &ShopManager::bottomUpgradeButtonImage)
      .FieldFn("prevCategory", [](ShopManager& s) -> int& { return s.prevCategory; })
      // production operations
      .Op("CalculateFinalMakingTime", &ShopManager::CalculateFinalMakingTime)
      .Op("CalculateFinalMakingMaxNumber", &ShopManager::CalculateFinalMakingMaxNumber)
      .Op("CalculateFinalPossessMaxNumber", &ShopManager::CalculateFinalPossessMaxNumber)
      .Op("CalculateFinalMinimumItemProduceLevel", &ShopManager::CalculateFinalMinimumItemProduceLevel)
      .Op("CalculateFinalAutoMakingItemTime", &ShopManager::CalculateFinalAutoMakingItemTime)
      .OpFn("ReturnMinutes", [](ShopManager&, float t) { return ShopManager::ReturnMinutes(t); })
      .OpFn("ReturnLeftSeconds", [](ShopManager&, float t) { return ShopManager::ReturnLeftSeconds(t); })
      .Op("ProduceItem", &ShopManager::ProduceItem)
      .Op("SetCurrentMakableItemNumberText", &ShopManager::SetCurrentMakableItemNumberText)
      .Op("SetCurrentMakableItemTimerImage", &ShopManager::SetCurrentMakableItemTimerImage)
      .Op("ChangeCurrentMakingPanelImageAndText", &ShopManager::ChangeCurrentMakingPanelImageAndText)
      .Op("CheckMinimumItemLevelIsHigherThanProducingItems",
          &ShopManager::CheckMinimumItemLevelIsHigherThanProducingItems)
      .Op("InitCurrentBeMadeItemsOnTheBoard", &ShopManager::InitCurrentBeMadeItemsOnTheBoard)
      // merging: the two items by their place on the board (the order `items CATEGORY` lists them)
      .OpFn("Merge", [](ShopManager& s, int category, int item, int anotherItem) {
        // Both positions are looked up before Merge runs, so they refer to the same state of the
        // board. If either lookup throws, nothing has been merged. Positions may shift after a
        // merge, so a caller should list the board again before the next one.
        s.Merge(BoardItemAt(s, category, item), BoardItemAt(s, category, anotherItem));
      })
      // auto-merge operations
      .Op("SetAutoMergeButton", &ShopManager::SetAutoMergeButton)
      .Op("ActivateAutoMerge", &ShopManager::ActivateAutoMerge)
      .Op("InitActivateAutoMerge", &ShopManager::InitActivateAutoMerge)
      .Op("StartCorAutoMergeCoolTimer", &ShopManager::StartCorAutoMergeCoolTimer)
      // equipment and item info operations
      .Op("SetItemInfoPanel", &ShopManager::SetItemInfoPanel)
      .Op("CloseItemInfoPanel", &ShopManager::CloseItemInfoPanel)
      .Op("ChangeItemCategory", &ShopManager::ChangeItemCategory)
      // sides
      .Op("ChangePanel", &ShopManager::ChangePanel)
      .Op("ChangeMakingButtonColors", &ShopManager::ChangeMakingButtonColors)
      .Op("ChangeUpgradeCategory", &ShopManager::ChangeUpgradeCategory)
      .Op("ChangeUpgradeButtonColors", &ShopManager::ChangeUpgradeButtonColors);
  ExposeSkills(r);
  ExposeOffers(r);
}

}  // namespace df
