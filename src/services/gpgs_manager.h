// gpgs_manager.h — the game's side of the game services: sign-in, the cloud
// copy of the save string, and the leaderboard of the farthest stage.
//
// One GPGSManager lives for the whole process (it survives scene reloads);
// the client it talks to (services/game_services.h) is made on first use in
// the context's cloud directory. The client's completions arrive on later
// frames; Update() hands them out.
//
// Also here: the two screens the platform would draw for us, built as panels
// of the game's own — the saved-game selection screen (CloudSelectScreen) and
// the leaderboard screen (LeaderboardScreen).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "services/game_services.h"

namespace df {

class Registry;
class Context;
class Text;
class Button;

class GPGSManager;

struct ServicesStatics {
  GPGSManager* instance = nullptr;
  std::unique_ptr<GameServices> client;
};

class GPGSManager : public NamedComponent<GPGSManager> {
 public:
  static constexpr const char* kTypeName = "GPGSManager";

  static GPGSManager* Instance(Context& ctx);
  // The process's client, made on first use (cloud directory from the context).
  static GameServices& Client(Context& ctx);

  bool isSaving = false;  // the pending open is for a write (true) or a read

  void LoginGPGS();
  void SaveCloud();
  void LoadCloud();
  void SavedGameOpened(ServiceStatus status, const SavedGameInfo& game);
  void SavedGameWritten(ServiceStatus status, const SavedGameInfo& game);
  void SavedGameLoaded(ServiceStatus status, const std::string& data);
  void ShowSelectUI();
  void OnSavedGameSelected(ServiceStatus status, const SavedGameInfo& game);
  void ExitGameByCloudLoad();
  void PostRankScoreToLeaderBoard();

  void Awake() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  bool SignedInOrLogin();
  Routine ExitAfter(float seconds);
  void Tell(const char* korean, const char* other);
  bool duplicate_ = false;
};

// The saved-game selection screen: the player's saved games, newest first,
// at most `maxEntries`, each with a delete button; no entry makes a new one.
class CloudSelectScreen : public NamedComponent<CloudSelectScreen> {
 public:
  static constexpr const char* kTypeName = "CloudSelectScreen";

  Text* titleText = nullptr;
  Text* emptyText = nullptr;              // shown when there is nothing to pick
  std::vector<Button*> entryButtons;      // one per row
  std::vector<Text*> entryTexts;
  std::vector<Button*> deleteButtons;
  Button* cancelButton = nullptr;
  Text* cancelText = nullptr;

  using Done = std::function<void(ServiceStatus, const SavedGameInfo&)>;
  void Show(const std::string& title, int maxEntries, bool allowDelete, Done done);
  void Pick(int row);
  void DeleteEntry(int row);
  void Cancel();
  bool IsShown() const;
  const std::vector<SavedGameInfo>& Entries() const { return entries_; }

  void Awake() override;
  static void Expose(Registry& r);

 private:
  void Refresh();
  void Fill();
  void Close(ServiceStatus status, const SavedGameInfo& game);
  std::vector<SavedGameInfo> entries_;
  int maxEntries_ = 5;
  bool allowDelete_ = true;
  Done done_;
};

// The leaderboard screen: the best scores, the player's rank and best score.
class LeaderboardScreen : public NamedComponent<LeaderboardScreen> {
 public:
  static constexpr const char* kTypeName = "LeaderboardScreen";

  Text* titleText = nullptr;
  Text* playerText = nullptr;          // the player's best score and rank
  std::vector<Text*> rowTexts;         // the best rows, best first
  Button* closeButton = nullptr;
  Text* closeText = nullptr;

  void Show(const std::string& leaderboardId);
  void Close();
  bool IsShown() const;
  const std::vector<LeaderboardRow>& Rows() const { return rows_; }
  int PlayerRank() const { return playerRank_; }

  void Awake() override;
  static void Expose(Registry& r);

 private:
  std::vector<LeaderboardRow> rows_;
  int playerRank_ = 0;
};

}  // namespace df
