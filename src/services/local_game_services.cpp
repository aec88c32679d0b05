// local_game_services.cpp — the game-services client kept in a directory.
//
// Operations do their file work when asked (saved games are a few kilobytes)
// and queue their completion; Poll() hands the queued completions out. The
// files are JSON; a saved game's bytes travel base64-encoded, so any byte
// survives the trip.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/store/clock.h"
#include "engine/store/whole_file.h"
#include "services/game_services.h"

namespace df {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Keeps saved games, leaderboards and the player's profile as JSON files under a cloud directory,
// and the sign-in flag under a device directory. Each request with a callback does its disk work
// at once, captures the result in a closure and queues it; Poll runs the closures later, so no
// callback fires inside the call that asked for it. Versions guard the saved games: Open hands out
// a handle with the version it saw, Commit compares that with the file, and a mismatch goes to a
// separate conflict file that the next Open of the name folds back in. Reading or committing
// therefore needs an opened handle, and work on games and boards needs a sign-in first.
const char* ToString(ServiceStatus s) {
  switch (s) {
    case ServiceStatus::Success: return "success";
    case ServiceStatus::NotAuthenticated: return "not signed in";
    case ServiceStatus::NotFound: return "not found";
    case ServiceStatus::BadName: return "bad name";
    case ServiceStatus::Failure: return "failure";
    case ServiceStatus::Cancelled: return "cancelled";
  }
  return "failure";
}

// Accepted names become file names, so the allowed set has no dot and no slash. A name cannot lead
// out of its directory, and a stem such as "slot.conflict-17-42" fails here, which
// FetchAllSavedGames relies on to skip conflict copies.
bool IsValidServiceName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {

// Applied by ReportScore after ranking, so the entries that drop out are the lowest ones.
constexpr size_t kMaxLeaderboardRows = 100;

// ---- base64 -------------------------------------------------------------------
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters, and a short tail is padded to a full group. "Hi" is 0x48
// 0x69, which splits into 18, 6 and 36 and gives "SGk=". The reservation rounds up the same way: 4
// bytes reserve (4 + 2) / 3 * 4 = 8 characters.
std::string Base64Encode(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round for strings shorter than two
  // bytes.
  for (; i + 2 < in.size(); i += 3) {
    // The uint8_t casts keep bytes of 0x80 and above from being sign-extended over their
    // neighbours.
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kB64[(v >> s) & 63];
  }
  if (i < in.size()) {
    uint32_t v = uint8_t(in[i]) << 16;
    if (i + 1 < in.size()) v |= uint8_t(in[i + 1]) << 8;
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict inverse of Base64Encode: line breaks, spaces and other foreign characters make it fail.
// After a failure *out may hold part of the data, so callers must look at the result first.
bool Base64Decode(const std::string& in, std::string* out) {
  if (in.size() % 4 != 0) return false;
  out->clear();
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  for (size_t i = 0; i < in.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = in[i + k];
      // Padding counts only in the last two places of the last group, and nothing but padding may
      // follow it. "QQ==" decodes to "A", while "QQ=A" fails because pad is already 1 when the A
      // is reached.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = val(c)) < 0) {
        return false;
      }
    }
    const uint32_t w = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out->push_back(char((w >> 16) & 255));
    // Each padding character takes one byte off the group: one leaves two bytes, two leave one.
    if (pad < 2) out->push_back(char((w >> 8) & 255));
    if (pad < 1) out->push_back(char(w & 255));
  }
  return true;
}

// ---- files ----------------------------------------------------------------------
// Whole or not at all, on the disk before the completion is queued.
bool WriteAtomically(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // The first write into a fresh directory creates the folders; folders that already exist are no
  // error.
  fs::create_directories(path.parent_path(), ec);
  if (ec) return false;
  return WriteFileWhole(path.string(), text, Durability::Flushed, nullptr);
}

// A JSON object read from `path`; nothing when it is absent, unreadable or not an object.
std::optional<Json> ReadJsonFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which is not an object, so the
  // next check covers both bad syntax and a wrong top-level type.
  Json j = Json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  return j;
}

// One stored copy of a saved game.
struct StoredCopy {
  fs::path file;
  SavedGameInfo info;
  std::string data;
};

std::optional<StoredCopy> ReadCopy(const fs::path& file) {
  auto j = ReadJsonFile(file);
  if (!j) return std::nullopt;
  StoredCopy c;
  c.file = file;
  // at() throws when a key is missing and value() falls back to its default, but both throw on a
  // wrong type. So name, version and data are required, the rest is optional, and a mistyped field
  // rejects the whole copy.
  try {
    c.info.name = j->at("name").get<std::string>();
    c.info.description = j->value("description", std::string{});
    c.info.playedSeconds = j->value("playedSeconds", 0.0);
    c.info.modifiedUnixMs = j->value("modifiedUnixMs", int64_t{0});
    c.info.version = j->at("version").get<uint64_t>();
    if (!Base64Decode(j->at("data").get<std::string>(), &c.data)) return std::nullopt;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return c;
}

// Writes what ReadCopy reads. isOpen is left out because it belongs to a handle in memory, not to
// the stored game.
std::string CopyText(const SavedGameInfo& info, const std::string& data) {
  Json j{{"name", info.name},
         {"description", info.description},
         {"playedSeconds", info.playedSeconds},
         {"modifiedUnixMs", info.modifiedUnixMs},
         {"version", info.version},
         {"data", Base64Encode(data)}};
  return j.dump(1);
}

class LocalGameServices final : public GameServices {
 public:
  LocalGameServices(std::string cloudDir, std::string deviceDir, const Clock* clock)
      : cloud_(std::move(cloudDir)), device_(std::move(deviceDir)), clock_(clock) {
    // The sign-in of this device survives a restart, as a platform's does.
    if (auto j = ReadJsonFile(device_ / kDeviceFile)) signedIn_ = j->value("signedIn", false);
    if (signedIn_) player_ = ReadPlayer();
    // The device flag alone is not enough: without a readable profile the device counts as signed
    // out. From here on signedIn_ implies a non-empty player_.
    if (player_.empty()) signedIn_ = false;
  }

  void Authenticate(std::function<void(bool)> done) override {
    bool ok = true;
    if (!signedIn_) {
      // The profile lives in the cloud directory, so a second device that shares the directory
      // signs in as the same player.
      player_ = ReadPlayer();
      if (player_.empty()) {
        // First sign-in of this player on any device: make the profile.
        std::mt19937_64 rng{std::random_device{}()};
        char id[32];
        // Keeps 24 random bits as six hex digits with leading zeros: 0xa3f gives "player-000a3f".
        std::snprintf(id, sizeof id, "player-%06llx", (unsigned long long)(rng() & 0xffffff));
        ok = WriteAtomically(cloud_ / "profile.json", Json{{"player", id}}.dump(1));
        if (ok) player_ = id;
      }
      // The flag is written only once the profile is in place. If this write fails, player_ is
      // cleared again, but a profile just made stays on disk and the next attempt picks it up.
      ok = ok && WriteAtomically(device_ / kDeviceFile, Json{{"signedIn", true}}.dump());
      signedIn_ = ok;
      if (!ok) player_.clear();
    }
    // A null callback is accepted, yet its entry still counts as pending until Poll.
    Queue([done, ok] { if (done) done(ok); });
  }

  bool IsAuthenticated() const override { return signedIn_; }

  // Takes effect at once and queues nothing. The profile stays, so the next sign-in brings back
  // the same player.
  void SignOut() override {
    signedIn_ = false;
    player_.clear();
    WriteAtomically(device_ / kDeviceFile, Json{{"signedIn", false}}.dump());
  }

  std::string PlayerName() const override { return signedIn_ ? player_ : std::string{}; }

  void OpenWithAutomaticConflictResolution(
      const std::string& name, std::function<void(ServiceStatus, SavedGameInfo)> done) override {
    SavedGameInfo info;
    const ServiceStatus st = Open(name, &info);
    Queue([done, st, info] { if (done) done(st, info); });
  }

  void CommitUpdate(const SavedGameInfo& game, const SavedGameUpdate& update, const std::string& data,
                    std::function<void(ServiceStatus, SavedGameInfo)> done) override {
    // Starts as the caller's handle, because Commit fills it only on success; a failed commit
    // hands the handle back unchanged.
    SavedGameInfo info = game;
    const ServiceStatus st = Commit(game, update, data, &info);
    Queue([done, st, info] { if (done) done(st, info); });
  }

  void ReadBinaryData(const SavedGameInfo& game,
                      std::function<void(ServiceStatus, std::string)> done) override {
    std::string data;
    ServiceStatus st = Check(game.name);
    if (st == ServiceStatus::Success && !game.isOpen) st = ServiceStatus::NotFound;
    if (st == ServiceStatus::Success) {
      std::error_code ec;
      // Reads whatever is current on disk; the version in the handle is not compared here, only in
      // Commit.
      const fs::path file = SavePath(game.name);
      // A missing file succeeds with empty data, while a file that exists but cannot be parsed is
      // a Failure, so the caller can tell a new game from a damaged one.
      if (!fs::exists(file, ec)) {
        // Opened but never committed: an empty saved game.
      } else if (auto c = ReadCopy(file)) {
        data = std::move(c->data);
      } else {
        st = ServiceStatus::Failure;
      }
    }
    Queue([done, st, data = std::move(data)]() mutable { if (done) done(st, std::move(data)); });
  }

  void FetchAllSavedGames(
      std::function<void(ServiceStatus, std::vector<SavedGameInfo>)> done) override {
    std::vector<SavedGameInfo> all;
    ServiceStatus st = signedIn_ ? ServiceStatus::Success : ServiceStatus::NotAuthenticated;
    if (st == ServiceStatus::Success) {
      std::error_code ec;
      // With an error code the iterator does not throw: a "saves" folder that does not exist yet
      // gives an empty list and Success.
      for (const auto& e : fs::directory_iterator(cloud_ / "saves", ec)) {
        const std::string file = e.path().filename().string();
        if (file.size() < 6 || file.substr(file.size() - 5) != ".json") continue;
        const std::string stem = file.substr(0, file.size() - 5);
        if (!IsValidServiceName(stem)) continue;  // conflict copies and strays
        // An unreadable save is left out of the list instead of failing the whole fetch.
        if (auto c = ReadCopy(e.path())) all.push_back(c->info);
      }
      std::sort(all.begin(), all.end(), [](const SavedGameInfo& a, const SavedGameInfo& b) {
        // Newest first; equal times fall back to the name, so the order does not depend on the
        // directory's.
        return a.modifiedUnixMs != b.modifiedUnixMs ? a.modifiedUnixMs > b.modifiedUnixMs
                                                    : a.name < b.name;
      });
    }
    Queue([done, st, all = std::move(all)]() mutable { if (done) done(st, std::move(all)); });
  }

  void Delete(const SavedGameInfo& game, std::function<void(ServiceStatus)> done) override {
    ServiceStatus st = Check(game.name);
    if (st == ServiceStatus::Success) {
      std::error_code ec;
      const bool existed = fs::remove(SavePath(game.name), ec);
      if (ec) st = ServiceStatus::Failure;
      else if (!existed) st = ServiceStatus::NotFound;
      // Conflict copies must go as well, or the next Open would rebuild the deleted game from
      // them. This runs even when the main file was already gone.
      for (const auto& c : ConflictFiles(game.name)) fs::remove(c, ec);
    }
    Queue([done, st] { if (done) done(st); });
  }

  void ReportScore(int64_t score, const std::string& leaderboardId,
                   std::function<void(ServiceStatus)> done) override {
    ServiceStatus st = Check(leaderboardId);
    if (st == ServiceStatus::Success) {
      const fs::path file = cloud_ / "leaderboards" / (leaderboardId + ".json");
      // An absent or unreadable board starts as an empty one.
      Json board = ReadJsonFile(file).value_or(Json{{"scores", Json::array()}});
      if (!board["scores"].is_array()) board["scores"] = Json::array();
      // Adds an entry without replacing earlier ones, so one player can hold several rows.
      board["scores"].push_back({{"player", player_}, {"score", score}, {"postedUnixMs", NowMs()}});
      auto rows = Rows(board);
      if (rows.size() > kMaxLeaderboardRows) {
        // Keep the best: a leaderboard that only grows would slow every read.
        Json kept = Json::array();
        // Rows are sorted best first with ties in stored order, so the 101st entry that goes is
        // the lowest, and among equals the one stored last. The post still reports Success when
        // its own score is the one dropped.
        for (size_t i = 0; i < kMaxLeaderboardRows; ++i)
          kept.push_back({{"player", rows[i].player},
                          {"score", rows[i].score},
                          {"postedUnixMs", rows[i].postedUnixMs}});
        board["scores"] = kept;
      }
      if (!WriteAtomically(file, board.dump(1))) st = ServiceStatus::Failure;
    }
    Queue([done, st] { if (done) done(st); });
  }

  void LoadScores(const std::string& leaderboardId,
                  std::function<void(ServiceStatus, std::vector<LeaderboardRow>, int)> done) override {
    std::vector<LeaderboardRow> rows;
    int mine = 0;
    ServiceStatus st = Check(leaderboardId);
    if (st == ServiceStatus::Success) {
      auto board = ReadJsonFile(cloud_ / "leaderboards" / (leaderboardId + ".json"));
      if (board) rows = Rows(*board);
      // Rows come best first, so the first match is the player's best rank. It stays 0 when the
      // player has no entry.
      for (const auto& r : rows)
        if (r.player == player_) {
          mine = r.rank;
          break;
        }
    }
    Queue([done, st, rows = std::move(rows), mine]() mutable {
      if (done) done(st, std::move(rows), mine);
    });
  }

  void Poll() override {
    // Only what was queued before this call: completions that ask for more
    // see their own answers on the next frame.
    std::deque<std::function<void()>> now;
    // Swapping also keeps the loop off a deque that the callbacks may be pushing onto.
    now.swap(queue_);
    for (auto& f : now) f();
  }

  size_t PendingCompletions() const override { return queue_.size(); }

 private:
  static constexpr const char* kDeviceFile = "game-services.json";

  void Queue(std::function<void()> f) { queue_.push_back(std::move(f)); }

  // Without a clock every time is 0, and the listing then sorts by name alone.
  int64_t NowMs() const { return clock_ ? clock_->WallUnixNanos() / 1'000'000 : 0; }

  fs::path SavePath(const std::string& name) const { return cloud_ / "saves" / (name + ".json"); }

  std::vector<fs::path> ConflictFiles(const std::string& name) const {
    std::vector<fs::path> out;
    std::error_code ec;
    // The dot ends the name, so "slot" does not pick up files of "slot2".
    const std::string prefix = name + ".conflict-";
    for (const auto& e : fs::directory_iterator(cloud_ / "saves", ec)) {
      const std::string f = e.path().filename().string();
      if (f.rfind(prefix, 0) == 0 && f.size() > 5 && f.substr(f.size() - 5) == ".json")
        out.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes Open settle ties the same way each time.
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string ReadPlayer() const {
    auto j = ReadJsonFile(cloud_ / "profile.json");
    if (!j) return {};
    auto it = j->find("player");
    return it != j->end() && it->is_string() ? it->get<std::string>() : std::string{};
  }

  ServiceStatus Check(const std::string& name) const {
    // Sign-in is tested first, so a bad name while signed out reports NotAuthenticated.
    if (!signedIn_) return ServiceStatus::NotAuthenticated;
    if (!IsValidServiceName(name)) return ServiceStatus::BadName;
    return ServiceStatus::Success;
  }

  ServiceStatus Open(const std::string& name, SavedGameInfo* info) {
    const ServiceStatus st = Check(name);
    if (st != ServiceStatus::Success) return st;
    info->name = name;
    std::error_code ec;
    const fs::path file = SavePath(name);
    std::optional<StoredCopy> current;
    if (fs::exists(file, ec)) {
      current = ReadCopy(file);
      // Stops before any conflict file is touched, so a damaged main file does not cost the other
      // copies.
      if (!current) return ServiceStatus::Failure;
    } else if (ec) {
      return ServiceStatus::Failure;
    }
    // Resolve conflicts: the copy with the longest played time becomes the
    // current one, under a version above every copy seen.
    const auto conflicts = ConflictFiles(name);
    if (!conflicts.empty()) {
      std::optional<StoredCopy> best = current;
      uint64_t top = current ? current->info.version : 0;
      for (const auto& f : conflicts) {
        auto c = ReadCopy(f);
        if (!c) continue;
        top = std::max(top, c->info.version);
        // The comparison is strict: on equal played time the current copy wins, then the first
        // conflict by file name.
        if (!best || c->info.playedSeconds > best->info.playedSeconds) best = std::move(c);
      }
      if (best) {
        // With a current copy at version 4 and 100 seconds and a conflict at version 5 and 250
        // seconds, the conflict's data wins and is stored as version 6. Handles still holding 4 or
        // 5 then mismatch in Commit.
        best->info.version = top + 1;
        if (!WriteAtomically(file, CopyText(best->info, best->data))) return ServiceStatus::Failure;
        current = best;
      }
      // Removed only after the winner is written; an interruption before this leaves them for the
      // next Open to resolve.
      for (const auto& f : conflicts) fs::remove(f, ec);
    }
    // A name with no file still opens, but nothing is created on disk until the first commit.
    if (current) *info = current->info;
    info->isOpen = true;
    return ServiceStatus::Success;
  }

  ServiceStatus Commit(const SavedGameInfo& game, const SavedGameUpdate& update,
                       const std::string& data, SavedGameInfo* out) {
    ServiceStatus st = Check(game.name);
    if (st != ServiceStatus::Success) return st;
    if (!game.isOpen) return ServiceStatus::NotFound;
    std::error_code ec;
    const fs::path file = SavePath(game.name);
    // Stays 0 when there is no file, so a first commit is stored as version 1.
    uint64_t currentVersion = 0;
    if (fs::exists(file, ec)) {
      auto c = ReadCopy(file);
      if (!c) return ServiceStatus::Failure;
      currentVersion = c->info.version;
    }
    SavedGameInfo next = game;
    next.description = update.description;
    next.playedSeconds = update.playedSeconds;
    next.modifiedUnixMs = NowMs();
    fs::path target = file;
    // Two devices open version 3 and the first commits version 4. The second still holds 3, so its
    // data goes to a conflict file as max(4, 3) + 1 = 5 and the main file is untouched. A game
    // deleted since the open lands here too, with 0 against 3.
    if (currentVersion != game.version) {
      // Someone committed since this handle was opened: keep both copies.
      next.version = std::max(currentVersion, game.version) + 1;
      target = file.parent_path() /
               (game.name + ".conflict-" + std::to_string(next.modifiedUnixMs) + "-" +
                std::to_string(::getpid()) + ".json");
    } else {
      next.version = currentVersion + 1;
    }
    if (!WriteAtomically(target, CopyText(next, data))) return ServiceStatus::Failure;
    // After a normal commit the returned handle carries the new version and can be committed
    // again.
    next.isOpen = target == file;  // a conflicting handle must be opened again
    *out = next;
    return ServiceStatus::Success;
  }

  // Turns a stored board into ranked rows, skipping malformed entries, such as one whose score is
  // 12.5 and not an integer.
  static std::vector<LeaderboardRow> Rows(const Json& board) {
    std::vector<LeaderboardRow> rows;
    const auto it = board.find("scores");
    if (it == board.end() || !it->is_array()) return rows;
    for (const auto& s : *it) {
      if (!s.is_object()) continue;
      LeaderboardRow r;
      const auto p = s.find("player");
      const auto sc = s.find("score");
      if (p == s.end() || !p->is_string() || sc == s.end() || !sc->is_number_integer()) continue;
      r.player = p->get<std::string>();
      r.score = sc->get<int64_t>();
      r.postedUnixMs = s.value("postedUnixMs", int64_t{0});
      rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) {
      return a.score > b.score;
    });
    // Equal scores share a rank and the next one skips ahead: 90, 80, 80, 70 rank 1, 2, 2, 4.
    for (size_t i = 0; i < rows.size(); ++i)
      rows[i].rank = (i > 0 && rows[i].score == rows[i - 1].score) ? rows[i - 1].rank : int(i) + 1;
    return rows;
  }

  fs::path cloud_;
  fs::path device_;
  // Borrowed, may be null, and must outlive this object.
  const Clock* clock_;
  bool signedIn_ = false;
  std::string player_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace

std::unique_ptr<GameServices> MakeLocalGameServices(std::string cloudDir, std::string deviceDir,
                                                    const Clock* clock) {
  return std::make_unique<LocalGameServices>(std::move(cloudDir), std::move(deviceDir), clock);
}

}  // namespace df
