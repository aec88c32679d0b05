// cloud_screens.cpp — the saved-game selection screen and the leaderboard
// screen: panels of the game's own where a phone's platform would draw its
// screens. Both pause the game while shown, as the game's other panels do.
#include <algorithm>

#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "services/gpgs_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

void Click(Context& ctx) {
  if (SoundManager* s = SoundManager::Instance(ctx)) s->ClickSound();
}

// Stops or restores the time scale through SaveAndLoad. Callers pair the two: a screen pauses as
// it becomes visible and restores as it is hidden.
void Pause(Context& ctx, bool on) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) {
    if (on) sl->TimeScaleStopController();
    else sl->TimeScaleRestoreController();
  }
}

void Bind(Button* b, std::function<void()> fn) {
  if (b) b->onClick.push_back(std::move(fn));
}

void SetShown(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// ---- selection screen ---------------------------------------------------------------------

void CloudSelectScreen::Awake() {
  // Each handler captures its index by value, so button i keeps meaning row i after the loop ends.
  // Bind skips null slots without shifting the numbers of the others.
  for (size_t i = 0; i < entryButtons.size(); ++i) Bind(entryButtons[i], [this, i] { Pick(int(i)); });
  for (size_t i = 0; i < deleteButtons.size(); ++i) Bind(deleteButtons[i], [this, i] { DeleteEntry(int(i)); });
  Bind(cancelButton, [this] { Cancel(); });
}

bool CloudSelectScreen::IsShown() const { return gameObject().activeSelf(); }

// The earlier request must be closed before done_ is overwritten, or its caller would never hear
// back. The first Fill runs on the emptied list, so rows of a previous showing do not linger while
// Refresh waits for its answer on a later frame.
void CloudSelectScreen::Show(const std::string& title, int maxEntries, bool allowDelete, Done done) {
  if (IsShown()) Close(ServiceStatus::Cancelled, {});  // the earlier request gets its answer
  // A negative limit becomes 0; cast to size_t in Refresh it would otherwise turn into a huge
  // number.
  maxEntries_ = std::max(0, maxEntries);
  allowDelete_ = allowDelete;
  done_ = std::move(done);
  entries_.clear();
  if (titleText) titleText->text = title;
  gameObject().SetActive(true);
  Pause(ctx(), true);
  Fill();
  Refresh();
}

void CloudSelectScreen::Refresh() {
  GPGSManager::Client(ctx()).FetchAllSavedGames([this](ServiceStatus st, std::vector<SavedGameInfo> all) {
    // The player may have closed the screen while the fetch was pending; the answer is then
    // dropped.
    if (!IsShown()) return;
    if (st != ServiceStatus::Success) {
      Close(st, {});
      return;
    }
    // The list comes newest first, so cutting the tail drops the oldest: with a limit of 5, seven
    // saved games lose the last two.
    if (all.size() > size_t(maxEntries_)) all.resize(size_t(maxEntries_));
    entries_ = std::move(all);
    Fill();
  });
}

// Matches buttons to entries_ by index and hides the surplus: with two entries and five buttons,
// rows 0 and 1 show and rows 2 to 4 are hidden.
void CloudSelectScreen::Fill() {
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  for (size_t i = 0; i < entryButtons.size(); ++i) {
    const bool has = i < entries_.size();
    if (entryButtons[i]) SetShown(&entryButtons[i]->gameObject(), has);
    if (i < deleteButtons.size() && deleteButtons[i])
      SetShown(&deleteButtons[i]->gameObject(), has && allowDelete_);
    if (has && i < entryTexts.size() && entryTexts[i]) entryTexts[i]->text = entries_[i].description;
  }
  if (cancelText) cancelText->text = korean ? "취소" : "取消";
  if (emptyText) {
    SetShown(&emptyText->gameObject(), entries_.empty());
    emptyText->text = korean ? "저장된 게임이 없습니다" : "No saved game";
  }
}

void CloudSelectScreen::Pick(int row) {
  // Pick is also reachable by name through Expose with an arbitrary row, so the range is checked
  // here and not left to the hidden buttons.
  if (!IsShown() || row < 0 || size_t(row) >= entries_.size()) return;
  Click(ctx());
  Close(ServiceStatus::Success, entries_[size_t(row)]);
}

void CloudSelectScreen::DeleteEntry(int row) {
  if (!IsShown() || !allowDelete_ || row < 0 || size_t(row) >= entries_.size()) return;
  Click(ctx());
  // The row stays listed until the client answers. The list is then fetched again whatever the
  // status, so it shows what the client really holds.
  GPGSManager::Client(ctx()).Delete(entries_[size_t(row)], [this](ServiceStatus) {
    if (IsShown()) Refresh();
  });
}

void CloudSelectScreen::Cancel() {
  if (!IsShown()) return;
  Click(ctx());
  Close(ServiceStatus::Cancelled, {});
}

// The single way out of the screen, for a pick, a cancel, a failed fetch or a newer Show. The
// panel is hidden and the pause lifted before the caller is told.
void CloudSelectScreen::Close(ServiceStatus status, const SavedGameInfo& game) {
  gameObject().SetActive(false);
  Pause(ctx(), false);
  // The callback is moved out and the member cleared before the call, so a callback that opens
  // this screen again can store a new done_ without it being wiped afterwards.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(status, game);
}

void CloudSelectScreen::Expose(Registry& r) {
  r.Component<CloudSelectScreen>("CloudSelectScreen")
      .Field("titleText", &CloudSelectScreen::titleText)
      .Field("emptyText", &CloudSelectScreen::emptyText)
      .Field("entryButtons", &CloudSelectScreen::entryButtons)
      .Field("entryTexts", &CloudSelectScreen::entryTexts)
      .Field("deleteButtons", &CloudSelectScreen::deleteButtons)
      .Field("cancelButton", &CloudSelectScreen::cancelButton)
      .Field("cancelText", &CloudSelectScreen::cancelText)
      .Op("Pick", &CloudSelectScreen::Pick)
      .Op("DeleteEntry", &CloudSelectScreen::DeleteEntry)
      .Op("Cancel", &CloudSelectScreen::Cancel);
}

// ---- leaderboard screen -------------------------------------------------------------------

void LeaderboardScreen::Awake() { Bind(closeButton, [this] { Close(); }); }

bool LeaderboardScreen::IsShown() const { return gameObject().activeSelf(); }

// The panel opens only once the scores have arrived; on failure it stays as it was.
void LeaderboardScreen::Show(const std::string& leaderboardId) {
  GPGSManager::Client(ctx()).LoadScores(
      leaderboardId, [this](ServiceStatus st, std::vector<LeaderboardRow> rows, int mine) {
        if (st != ServiceStatus::Success) return;
        rows_ = std::move(rows);
        playerRank_ = mine;
        const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
        const std::string me = GPGSManager::Client(ctx()).PlayerName();
        if (titleText) titleText->text = korean ? "최고 스테이지 순위" : "最远关卡排行榜";
        if (closeText) closeText->text = korean ? "닫기" : "关闭";
        // Rows come best first, so the first one with the player's name holds their best score.
        // Without such a row it stays 0.
        int64_t best = 0;
        for (const auto& row : rows_)
          if (row.player == me) {
            best = row.score;
            break;
          }
        if (playerText) {
          playerText->text = korean ? "내 순위 " + std::to_string(mine) + "위 · 스테이지 " + std::to_string(best)
                                    : "我的排名 第" + std::to_string(mine) + "名 · 关卡 " + std::to_string(best);
        }
        // Rows beyond the available texts are not drawn, and texts beyond the rows are hidden.
        // Rank 2 with score 41 reads "2.  41"; the player's own row is also coloured and marked.
        for (size_t i = 0; i < rowTexts.size(); ++i) {
          if (!rowTexts[i]) continue;
          const bool has = i < rows_.size();
          SetShown(&rowTexts[i]->gameObject(), has);
          if (!has) continue;
          const LeaderboardRow& row = rows_[i];
          std::string line = std::to_string(row.rank) + ".  " + std::to_string(row.score);
          if (row.player == me) line = "<color=#ffcf4dff>" + line + (korean ? "  (나)" : "  (我)") + "</color>";
          rowTexts[i]->text = line;
        }
        // A screen already open only has its texts refreshed, so the game is not paused a second
        // time for one Close.
        if (!IsShown()) {
          gameObject().SetActive(true);
          Pause(ctx(), true);
        }
      });
}

void LeaderboardScreen::Close() {
  // Closing a hidden screen must do nothing, or it would restore a time scale that this screen had
  // not stopped.
  if (!IsShown()) return;
  Click(ctx());
  gameObject().SetActive(false);
  Pause(ctx(), false);
}

void LeaderboardScreen::Expose(Registry& r) {
  r.Component<LeaderboardScreen>("LeaderboardScreen")
      .Field("titleText", &LeaderboardScreen::titleText)
      .Field("playerText", &LeaderboardScreen::playerText)
      .Field("rowTexts", &LeaderboardScreen::rowTexts)
      .Field("closeButton", &LeaderboardScreen::closeButton)
      .Field("closeText", &LeaderboardScreen::closeText)
      .Op("Close", &LeaderboardScreen::Close);
}

}  // namespace df
