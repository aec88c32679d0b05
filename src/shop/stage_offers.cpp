// stage_offers.cpp — the shop's offer list: its rows' texts, the gem-for-gold
// exchange, the install offers' buttons, and the texts whose amounts follow
// the stage's reward base, rewritten after every stage clear.
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/inapp.h"
#include "shop/inhouse_manager.h"
#include "shop/shop_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {
bool IsInstallRow(int i) { return i >= kFirstInstallRow && i < kFirstInstallRow + 4; }

// The exchange row's amount: mantissa with up to three decimals and its unit letters.
std::string AmountText(const Money& m) { return m.ToString("0.###", true); }
}  // namespace

// Builds the two tables the other offer methods index by row number: the content of each offer and
// the widgets of its row. Each table is filled only while it is empty, so calling this again is
// harmless. The content pointers point into the loaded offer list, which must not be resized or
// reloaded while they are in use.
void ShopManager::FindOfferRows() {
  InappContent& content = ctx().Get<InappContent>();
  if (inappPro.empty()) {
    inappPro.assign(kInappRows, nullptr);
    // Rows outside the table are dropped, a row without an offer stays null, and if two offers
    // name the same row the later one wins.
    for (Inapp& a : content.offers)
      if (a.row >= 0 && a.row < kInappRows) inappPro[static_cast<size_t>(a.row)] = &a;
  }
  // Going on with a filled table would add a second click handler to each button, and one click
  // would then buy twice.
  if (!inappList.empty()) return;
  inappList.resize(kInappRows);
  for (int i = 0; i < kInappRows; ++i) {
    GameObject* row = scene().FindAny("OfferRow" + std::to_string(i));
    if (!row) continue;
    InappList& l = inappList[static_cast<size_t>(i)];
    auto part = [row](const char* name) { return row->FindDescendant(name); };
    if (GameObject* o = part("Icon")) l.inappIconImage = o->GetComponent<Image>();
    if (GameObject* o = part("Title")) l.inappTitleText = o->GetComponent<Text>();
    if (GameObject* o = part("Explanation")) l.inappExplanationText = o->GetComponent<Text>();
    if (GameObject* o = part("Price")) l.inappPriceText = o->GetComponent<Text>();
    l.purchaseButtonGB = row->FindDescendant("OfferBuy" + std::to_string(i));
    // The handler keeps a plain pointer to this manager and its own copy of the row number, so the
    // manager must live as long as the button can be clicked.
    if (l.purchaseButtonGB)
      if (auto* b = l.purchaseButtonGB->GetComponent<Button>()) b->onClick.push_back([this, i] { BuyInappItems(i); });
  }
}

// Used both for the text shown and for the gold paid, so the two follow the same formula. A base
// of 2.5 gives 37500 in the base's own unit. Without a game manager the result is a default Money.
Money ShopManager::CalculateInappPurchaseGoldAmount() {
  if (!gameManager) return Money{};
  // Must come before the base is read. It also means that merely asking for the amount sets the
  // theme.
  gameManager->SetTheme();  // the reward base of the stage being played
  const Money& base = gameManager->standardRewardGold;
  return Money(base.value * 15000.0, base.unit);
}

void ShopManager::SetInappListText() {
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  // Stops at the shorter table, so calling this before FindOfferRows has filled them changes
  // nothing.
  for (size_t i = 0; i < inappList.size() && i < inappPro.size(); ++i) {
    const Inapp* a = inappPro[i];
    if (!a) continue;
    InappList& l = inappList[i];
    const int row = static_cast<int>(i);
    if (l.inappIconImage) {
      l.inappIconImage->sprite = a->sprite;
      l.inappIconImage->SetNativeSize();
    }
    if (l.inappTitleText) l.inappTitleText->text = korean ? a->korTitle : a->engTitle;
    if (l.inappExplanationText) {
      if (row == kExchangeRow) {
        const std::string amount = AmountText(CalculateInappPurchaseGoldAmount());
        l.inappExplanationText->text = korean ? amount + " " + a->korExplanation : "获取" + amount + a->engExplanation;
      } else {
        l.inappExplanationText->text = korean ? a->korExplanation : a->engExplanation;
      }
    }
    if (l.inappPriceText) {
      // The install rows carry the word for "get" next to the price: after it in Korean, before it
      // otherwise.
      if (korean) l.inappPriceText->text = a->korPrice + (IsInstallRow(row) ? " 받기" : "");
      else l.inappPriceText->text = (IsInstallRow(row) ? "获取" : "") + a->engPrice;
    }
  }
}

// Of the offer rows only the exchange row is rewritten, since the other rows' texts hold no amount
// computed from the stage.
void ShopManager::HaveToChangeTextByTheme() {
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  const size_t r = static_cast<size_t>(kExchangeRow);
  if (r < inappList.size() && r < inappPro.size() && inappPro[r] && inappList[r].inappExplanationText)
    inappList[r].inappExplanationText->text = AmountText(CalculateInappPurchaseGoldAmount()) + " " +
                                              (korean ? inappPro[r]->korExplanation : inappPro[r]->engExplanation);
  // The money fountain's explanation shows what it pays at this stage.
  SetSkillUpgradeProperty();
}

// Click handler of each offer row. Install rows go to the in-house manager, the exchange row
// trades gems for gold, and other rows do nothing, not even a sound.
void ShopManager::BuyInappItems(int number) {
  if (number >= kFirstInstallRow && number < kFirstInstallRow + 4) {
    // The in-house manager counts its buttons from 0, so the first install row becomes button 0
    // and the fourth button 3.
    if (inhouseManager)
      if (auto* im = inhouseManager->GetComponent<InhouseManager>()) im->ClickInhouseButton(number - kFirstInstallRow);
    return;
  }
  if (number != kExchangeRow) return;  // the list has no other working rows
  SoundManager* sound = SoundManager::Instance(ctx());
  DataManager* dm = DataManager::Instance(ctx());
  const Inapp* a = static_cast<size_t>(number) < inappPro.size() ? inappPro[static_cast<size_t>(number)] : nullptr;
  int price = 0;
  // An unreadable label (kept out at load) must change nothing.
  if (!dm || !a || !ReadWholePrice(a->engPrice, price) || dm->currentGem < price) {
    if (sound) sound->ErrorSound();
    return;
  }
  if (sound) sound->BuySound();
  dm->currentGem -= price;
  // Computed anew at the moment of purchase, so the payment follows the current stage even if the
  // row's text was written earlier.
  dm->currentGold += CalculateInappPurchaseGoldAmount();
  if (gameManager) gameManager->ResetText();
}

void ShopManager::ExposeOffers(Registry& r) {
  Inapp::Expose(r);
  r.Struct<InappList>("InappList")
      .Field("inappIconImage", &InappList::inappIconImage)
      .Field("inappTitleText", &InappList::inappTitleText)
      .Field("inappExplanationText", &InappList::inappExplanationText)
      .Field("inappPriceText", &InappList::inappPriceText)
      .Field("purchaseButtonGB", &InappList::purchaseButtonGB);
  r.Component<ShopManager>("ShopManager")
      .Field("inappList", &ShopManager::inappList)
      .Field("inappPro", &ShopManager::inappPro)
      .Op("CalculateInappPurchaseGoldAmount", &ShopManager::CalculateInappPurchaseGoldAmount)
      .Op("BuyInappItems", &ShopManager::BuyInappItems)
      .Op("SetInappListText", &ShopManager::SetInappListText)
      .Op("HaveToChangeTextByTheme", &ShopManager::HaveToChangeTextByTheme);
}

}  // namespace df
