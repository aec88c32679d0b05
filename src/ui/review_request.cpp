// review_request.cpp — the one-time request to rate the game. It does not
// stop the game; "yes" opens the game's store page through the host.
#include "content/core_content.h"
#include "engine/context.h"
#include "engine/platform/host_platform.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

// Rewrites each text on every opening, so the panel follows the language chosen at that moment:
// language number 1 gives Korean, any other number the second set. A missing widget is skipped,
// while a missing panel ends the call before anything is touched.
void OptionManager::OpenReviewPanel() {
  if (!reviewPanel) return;
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  if (reviewTitleText) reviewTitleText->text = korean ? "리뷰를 부탁해!" : "评分!";
  if (reviewExplanationText)
    reviewExplanationText->text = korean ? "게임이 재밌으셨다면 리뷰를 남겨주세요!" : "喜欢游戏吗?\n\n请评分!";
  // Entry 0 is the accepting button and entry 1 the declining one; the size test has to come
  // before the index.
  if (reviewButtonText.size() > 0 && reviewButtonText[0]) reviewButtonText[0]->text = korean ? "네" : "Yes";
  if (reviewButtonText.size() > 1 && reviewButtonText[1]) reviewButtonText[1]->text = korean ? "아니오" : "No";
  reviewPanel->SetActive(true);
}

// A failed opening is only logged. The click sounds and the panel closes either way, so the player
// is not left with an open request.
void OptionManager::YesReview() {
  const std::string& url = ctx().Get<CoreContent>().settings.storeUrl;
  if (!HostOf(ctx()).OpenUrl(url))
    ctx().Log("review: the store page \"" + url +
              "\" was not opened (not an http or https address, or no browser could be started)");
  if (SoundManager* s = SoundManager::Instance(ctx())) s->ClickSound();
  if (reviewPanel) reviewPanel->SetActive(false);
}

void OptionManager::NoReview() {
  if (SoundManager* s = SoundManager::Instance(ctx())) s->ClickSound();
  if (reviewPanel) reviewPanel->SetActive(false);
}

}  // namespace df
