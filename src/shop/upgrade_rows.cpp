// upgrade_rows.cpp — the rows of the upgrade side: the five production lines
// and the seven character lines, each showing its icon, level, title, what
// the next level does and its price (or "MAX").
//
// Prices are recomputed here and kept with the line (Upgrade::currentPrice):
// a purchase pays the price of the last refresh, and every level change is
// followed by one.
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"

namespace df {

namespace {

std::string Whole(double v) { return FormatNumber(v, "0"); }

const std::string& Explanation(const Upgrade& a, int languageNum) {
  return languageNum == 1 ? a.korExplanation : a.engExplanation;
}

bool SameContent(const Upgrade& a, const Upgrade& b) {
  return a.maxLevel == b.maxLevel && a.increaseAmount == b.increaseAmount && a.basicPrice == b.basicPrice &&
         a.increasePriceAmount == b.increasePriceAmount && a.goldPrice == b.goldPrice &&
         a.exponential == b.exponential && a.sprite == b.sprite && a.korTitle == b.korTitle &&
         a.engTitle == b.engTitle && a.korExplanation == b.korExplanation && a.engExplanation == b.engExplanation;
}

}  // namespace

std::string ShopManager::MakingUpgradeExplanation(int line, int level, int languageNum) const {
  if (line < 0 || static_cast<size_t>(line) >= makingUpgradePro.size() || !makingUpgradePro[line]) return {};
  const Upgrade& a = *makingUpgradePro[static_cast<size_t>(line)];
  const bool more = level < a.maxLevel;
  const bool kor = languageNum == 1;
  const char* s1 = kor ? "초 ▶ " : "s ▶ ";
  const char* s2 = kor ? "초" : "s";
  std::string out = Explanation(a, languageNum) + "\n";
  switch (line) {
    case 0:
    case 4: {
      auto v = [&](int l) {
        return Whole(line == 0 ? CalculateFinalMakingTime(l) : CalculateFinalAutoMakingItemTime(l));
      };
      out += more ? v(level) + s1 + v(level + 1) + s2 : v(level) + s2;
      break;
    }
    case 1:
    case 2: {
      auto v = [&](int l) {
        return Whole(line == 1 ? CalculateFinalMakingMaxNumber(l) : CalculateFinalPossessMaxNumber(l));
      };
      out += more ? v(level) + " ▶ " + v(level + 1) : v(level);
      break;
    }
    default: {
      auto v = [&](int l) { return Whole(CalculateFinalMinimumItemProduceLevel(l)); };
      out += more ? "Lv." + v(level) + " ▶ Lv." + v(level + 1) : "Lv." + v(level);
      break;
    }
  }
  return out;
}

std::string ShopManager::UpgradeExplanation(const Upgrade& a, int level, int languageNum) {
  auto p = [&](int n) { return Whole(a.increaseAmount * static_cast<float>(n) * 100.f); };
  std::string out = Explanation(a, languageNum) + "\n" + p(level) + "%";
  if (level < a.maxLevel) out += " ▶ " + p(level + 1) + "%";
  return out;
}

// Steps 1–6 of a row and its explanation, shared by both lists.
void ShopManager::RefreshUpgradeRow(UpgradeList& row, Upgrade& a, ShownUpgradeRow& shown, int level, int languageNum,
                                    const std::array<float, 5>& bases, bool making, int line) {
  a.currentPrice = a.exponential ? CalculateUpgradePriceByExponentialFunc(a.basicPrice, a.increasePriceAmount, level)
                                 : CalculateUpgradePriceByIncrementFunc(a.basicPrice, a.increasePriceAmount, level);
  if (shown.level == level && shown.languageNum == languageNum && shown.bases == bases &&
      shown.line.currentPrice == a.currentPrice && SameContent(shown.line, a))
    return;  // the row already shows exactly this
  // The icon changes only with the content; sizing it looks the picture up, so only on a change.
  if (row.upgradeIconImage && row.upgradeIconImage->sprite != a.sprite) {
    row.upgradeIconImage->sprite = a.sprite;
    row.upgradeIconImage->SetNativeSize();
  }
  if (row.upgradeCurrentLevel) row.upgradeCurrentLevel->text = "Lv. " + std::to_string(level);
  if (row.upgradeTitleText) row.upgradeTitleText->text = languageNum == 1 ? a.korTitle : a.engTitle;
  if (row.upgradePriceImage) row.upgradePriceImage->sprite = a.goldPrice ? goldImage : gemImage;
  const bool more = level < a.maxLevel;
  if (row.upgradePriceText) row.upgradePriceText->text = more ? a.currentPrice.ToString("0.##") : "MAX";
  if (row.purchaseButton && row.purchaseButton->interactable != more) {
    row.purchaseButton->interactable = more;
    // The button's own picture says it too: a greyed button at the maximum.
    if (auto* img = row.purchaseButton->gameObject().GetComponent<Image>())
      img->color = more ? purchaseButtonColor : maxButtonColor;
  }
  if (row.upgradeExplanationText)
    row.upgradeExplanationText->text =
        making ? MakingUpgradeExplanation(line, level, languageNum) : UpgradeExplanation(a, level, languageNum);
  shown.line = a;
  shown.level = level;
  shown.languageNum = languageNum;
  shown.bases = bases;
}

void ShopManager::SetMakingUpgradeProperty() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm) return;
  const int lang = SaveAndLoad::LanguageNum(ctx());
  // The explanations read these tuning fields too; a row written from other values is rewritten.
  const std::array<float, 5> bases{basicMakingTime, static_cast<float>(basicMakingMaxNumber),
                                   static_cast<float>(basicPossessMaxNumber), basicAutoMergeTime, 0.f};
  shownMakingRows_.resize(makingUpgradeList.size());
  for (size_t i = 0; i < makingUpgradePro.size() && i < dm->makingUpgradeLevel.size(); ++i) {
    if (!makingUpgradePro[i]) continue;
    UpgradeList dummy;
    ShownUpgradeRow unshown;
    const bool hasRow = i < makingUpgradeList.size();
    RefreshUpgradeRow(hasRow ? makingUpgradeList[i] : dummy, *makingUpgradePro[i], hasRow ? shownMakingRows_[i] : unshown,
                      dm->makingUpgradeLevel[i], lang, bases, true, static_cast<int>(i));
  }
}

void ShopManager::SetUpgradeProperty() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm) return;
  const int lang = SaveAndLoad::LanguageNum(ctx());
  shownUpgradeRows_.resize(upgradeList.size());
  for (size_t i = 0; i < upgradePro.size() && i < dm->upgradeLevel.size(); ++i) {
    if (!upgradePro[i]) continue;
    UpgradeList dummy;
    ShownUpgradeRow unshown;
    const bool hasRow = i < upgradeList.size();
    RefreshUpgradeRow(hasRow ? upgradeList[i] : dummy, *upgradePro[i], hasRow ? shownUpgradeRows_[i] : unshown,
                      dm->upgradeLevel[i], lang, {}, false, static_cast<int>(i));
  }
}

}  // namespace df
