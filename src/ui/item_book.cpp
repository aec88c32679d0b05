// item_book.cpp — the item book: three category tabs and one cell per
// catalogued level. Levels reached show their picture and open the item
// information; the others stay grey and closed.
#include <algorithm>

#include "content/item_info.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {
void Click(Context& ctx) {
  if (SoundManager* s = SoundManager::Instance(ctx)) s->ClickSound();
}
}  // namespace

void OptionManager::OpenBookPanel() {
  if (!bookPanel) return;
  bookPanel->SetActive(true);
  ChangeBookCategory(0);
}

void OptionManager::CloseBookPanel() {
  if (!bookPanel) return;
  Click(ctx());
  bookPanel->SetActive(false);
}

void OptionManager::ChangeBookCategory(int number) {
  if (number < 0 || number > 2) return;  // no such tab
  Click(ctx());
  for (size_t i = 0; i < bookCategoryButtonImages.size(); ++i)
    if (bookCategoryButtonImages[i])
      bookCategoryButtonImages[i]->color = static_cast<int>(i) == number ? highlightedColor : Color{1, 1, 1, 1};
  bookCategoryNumber = number;
  const DataManager* dm = DataManager::Instance(ctx());
  const ItemInfoManager* info = ItemInfoManager::Instance(ctx());
  const int reached = dm ? dm->currentEquippedItemNumber[static_cast<size_t>(number)] : -1;
  const size_t cells = std::max(bookIconImages.size(), bookIconButtons.size());
  for (size_t i = 0; i < cells; ++i) {
    const bool shown = static_cast<int>(i) <= reached;
    const ItemInfo* e = shown && info ? info->EntryFor(number, static_cast<int>(i)) : nullptr;
    if (i < bookIconImages.size() && bookIconImages[i]) {
      Image* img = bookIconImages[i];
      img->sprite = e ? e->sprite : defaultBookItemImage;
      img->color = e ? Color{1, 1, 1, 1} : bookLockedColor;
    }
    if (i < bookIconButtons.size() && bookIconButtons[i]) bookIconButtons[i]->interactable = e != nullptr;
  }
}

void OptionManager::OpenItemInfo(int number) {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm || !shopManager || bookCategoryNumber < 0 || bookCategoryNumber > 2 || number < 0) return;
  const int reached = dm->currentEquippedItemNumber[static_cast<size_t>(bookCategoryNumber)];
  if (reached < number) return;
  Click(ctx());
  const std::string title = SaveAndLoad::LanguageNum(ctx()) == 1 ? "아이템 정보" : "物品信息";
  const int last = ShopManager::ItemLastNumber(ctx());
  if (number < last) {
    shopManager->SetItemInfoPanel(bookCategoryNumber, number, title, false, false);
  } else if (number == last) {
    // Merging goes on past the last catalogued level: its cell stands for
    // every level above it and shows the one reached.
    if (reached != number) shopManager->SetItemInfoPanel(bookCategoryNumber, reached, title, false, true);
    else shopManager->SetItemInfoPanel(bookCategoryNumber, number, title, false, false);
  }
  if (shopManager->itemInfoPanel) shopManager->itemInfoPanel->SetActive(true);
}

}  // namespace df
