// game_services.h — the game-services client: sign-in, cloud saved games and
// a leaderboard, behind one interface.
//
// The game talks only to GameServices. Every operation answers through a
// completion that Poll() delivers on the main thread, never inside the call
// that asked for it: the caller sees the result on a later frame, as it would
// from a networked service, so no code path can come to rely on an answer
// arriving at once.
//
// LocalGameServices (MakeLocalGameServices) is the desktop backend: it keeps
// the saved games and the leaderboard in a cloud directory of its own, so two
// data directories that share one cloud directory behave like two devices of
// one player. A networked backend would implement the same interface.
//
// Layout of a cloud directory:
//   profile.json                 the player, made on the first sign-in anywhere
//   saves/NAME.json              the current copy of saved game NAME
//   saves/NAME.conflict-N.json   copies committed on top of an older copy
//   leaderboards/ID.json         the scores posted to leaderboard ID
// Every file is written whole to a temporary name, flushed and renamed into
// place, so a crash mid-commit leaves the old copy or the new one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace df {

class Clock;

enum class ServiceStatus {
  Success,
  NotAuthenticated,  // the operation needs a signed-in player
  NotFound,          // no saved game of that name, or the handle is stale
  BadName,           // a saved-game or leaderboard name that cannot be a file name
  Failure,           // the cloud directory could not be read or written
  Cancelled,         // the player closed a screen without choosing
};
const char* ToString(ServiceStatus s);

// What the client knows of one saved game; also the handle of an opened one.
struct SavedGameInfo {
  std::string name;
  std::string description;
  double playedSeconds = 0.0;    // the played time the game put in the metadata
  int64_t modifiedUnixMs = 0;    // when it was last committed
  uint64_t version = 0;          // the copy this handle was opened on (0: none yet)
  bool isOpen = false;           // opened (and so may be read or committed)
};

struct SavedGameUpdate {
  std::string description;
  double playedSeconds = 0.0;
};

struct LeaderboardRow {
  int rank = 0;           // 1 is the best; equal scores share a rank
  std::string player;
  int64_t score = 0;
  int64_t postedUnixMs = 0;
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void SignOut() = 0;
  virtual std::string PlayerName() const = 0;  // "" while signed out

  // Opens saved game `name`, making it when it does not exist yet. Copies in
  // conflict are resolved first: the one with the longest played time wins.
  virtual void OpenWithAutomaticConflictResolution(
      const std::string& name, std::function<void(ServiceStatus, SavedGameInfo)> done) = 0;
  // Writes `data` and the metadata over the opened copy. Committing on a
  // handle older than the current copy (another device committed since the
  // open) keeps both as a conflict for the next open to resolve.
  virtual void CommitUpdate(const SavedGameInfo& game, const SavedGameUpdate& update,
                            const std::string& data,
                            std::function<void(ServiceStatus, SavedGameInfo)> done) = 0;
  virtual void ReadBinaryData(const SavedGameInfo& game,
                              std::function<void(ServiceStatus, std::string data)> done) = 0;
  // Every saved game of the player, newest first (for the game's own selection screen).
  virtual void FetchAllSavedGames(
      std::function<void(ServiceStatus, std::vector<SavedGameInfo>)> done) = 0;
  virtual void Delete(const SavedGameInfo& game, std::function<void(ServiceStatus)> done) = 0;

  virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                           std::function<void(ServiceStatus)> done) = 0;
  // The leaderboard's rows, best first, and the rank of the player's best score (0: none).
  virtual void LoadScores(const std::string& leaderboardId,
                          std::function<void(ServiceStatus, std::vector<LeaderboardRow>,
                                             int playerRank)> done) = 0;

  // Delivers the completions of operations asked for before this call; those
  // that their completions ask for wait for the next call. Main thread, once a frame.
  virtual void Poll() = 0;
  virtual size_t PendingCompletions() const = 0;
};

// `cloudDir` is shared by every device of the player; `deviceDir` (the data
// directory) holds this device's sign-in. The clock stamps commits and scores.
std::unique_ptr<GameServices> MakeLocalGameServices(std::string cloudDir, std::string deviceDir,
                                                    const Clock* clock);

// Whether `name` may name a saved game or a leaderboard: 1–64 of [A-Za-z0-9_-].
bool IsValidServiceName(const std::string& name);

}  // namespace df
