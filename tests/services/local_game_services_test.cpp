// The local game-services client: sign-in per device, saved games shared
// through one cloud directory, conflicts, failures and the leaderboard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/store/clock.h"
#include "services/game_services.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// The client answers through completions that run only inside Poll. The static helpers each ask
// for one operation, poll once and hand the answer back as a plain return value; tests about
// timing call the client directly. Clients from Device share one cloud directory and keep their
// sign-in in a directory per device, so a second client on the same device directory stands for a
// restart.
class LocalGameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) / (std::string("df_services_") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "deviceA");
    fs::create_directories(root_ / "deviceB");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<GameServices> Device(const char* name) {
    // The client gets a pointer to clock_; as a fixture member it outlives the clients, which are
    // locals of the test bodies.
    return MakeLocalGameServices((root_ / "cloud").string(), (root_ / name).string(), &clock_);
  }

  // Returns false both for a refusal and for no answer after one Poll. As in the other helpers,
  // the completion writes to locals by reference, so it has to run before the helper returns.
  static bool SignIn(GameServices& s) {
    std::optional<bool> result;
    s.Authenticate([&](bool ok) { result = ok; });
    s.Poll();
    return result.value_or(false);
  }

  // The handle describes the saved game as it was at this open. A commit by another device
  // afterwards makes it stale, which the conflict test relies on.
  static SavedGameInfo Open(GameServices& s, ServiceStatus* status = nullptr) {
    SavedGameInfo out;
    ServiceStatus st = ServiceStatus::Failure;
    s.OpenWithAutomaticConflictResolution("save", [&](ServiceStatus x, SavedGameInfo g) {
      st = x;
      out = g;
    });
    s.Poll();
    if (status) *status = st;
    return out;
  }

  // The played time is what decides between conflicting copies. Success does not mean this copy
  // won: a commit on a stale handle also succeeds and is settled at the next open.
  static ServiceStatus Commit(GameServices& s, const SavedGameInfo& g, double played,
                              const std::string& data) {
    ServiceStatus st = ServiceStatus::Failure;
    s.CommitUpdate(g, {"Saved Game at noon", played}, data, [&](ServiceStatus x, SavedGameInfo) { st = x; });
    s.Poll();
    return st;
  }

  static std::string Read(GameServices& s, const SavedGameInfo& g) {
    // Tells a failed read from a read of an empty save, which gives "" and is a valid result for a
    // new or deleted game.
    std::string out = "<unread>";
    s.ReadBinaryData(g, [&](ServiceStatus st, std::string d) {
      if (st == ServiceStatus::Success) out = d;
    });
    s.Poll();
    return out;
  }

  fs::path root_;
  FakeClock clock_;
};

TEST_F(LocalGameServicesTest, SignedOutEveryOperationIsRefusedAndAnswersComeOnALaterPoll) {
  auto s = Device("deviceA");
  EXPECT_FALSE(s->IsAuthenticated());
  EXPECT_EQ(s->PlayerName(), "");
  // Even a refusal that is known at once goes through the queue, so calling code can finish its
  // own work before its completion runs.
  std::vector<ServiceStatus> got;
  s->OpenWithAutomaticConflictResolution("save", [&](ServiceStatus st, SavedGameInfo) { got.push_back(st); });
  s->ReportScore(5, "board", [&](ServiceStatus st) { got.push_back(st); });
  s->FetchAllSavedGames([&](ServiceStatus st, std::vector<SavedGameInfo>) { got.push_back(st); });
  EXPECT_TRUE(got.empty()) << "no answer inside the call that asked";
  EXPECT_EQ(s->PendingCompletions(), 3u);
  s->Poll();
  ASSERT_EQ(got.size(), 3u);
  for (auto st : got) EXPECT_EQ(st, ServiceStatus::NotAuthenticated);
  EXPECT_FALSE(fs::exists(root_ / "cloud" / "saves")) << "nothing written while signed out";
}

TEST_F(LocalGameServicesTest, AnOperationAskedForByACompletionIsAnsweredOnTheNextPoll) {
  auto s = Device("deviceA");
  ASSERT_TRUE(SignIn(*s));
  int stage = 0;
  // The inner read is queued while Poll is running and is left for the next one. If the same pass
  // took it, stage would already be 2 after the first Poll, and a completion that keeps asking
  // could keep Poll from returning.
  s->OpenWithAutomaticConflictResolution("save", [&](ServiceStatus, SavedGameInfo g) {
    stage = 1;
    s->ReadBinaryData(g, [&](ServiceStatus, std::string) { stage = 2; });
  });
  s->Poll();
  EXPECT_EQ(stage, 1);
  s->Poll();
  EXPECT_EQ(stage, 2);
}

TEST_F(LocalGameServicesTest, OnePlayerSignsInOnTwoDevicesAndEachDeviceRemembersItsOwnSignIn) {
  auto a = Device("deviceA");
  ASSERT_TRUE(SignIn(*a));
  const std::string player = a->PlayerName();
  EXPECT_FALSE(player.empty());
  auto b = Device("deviceB");
  EXPECT_FALSE(b->IsAuthenticated()) << "signing in on one device does not sign in the other";
  ASSERT_TRUE(SignIn(*b));
  EXPECT_EQ(b->PlayerName(), player) << "the profile is the player's, shared by the cloud";

  a->SignOut();
  // The first client is still alive, so the fresh one can know of the sign-out only from what was
  // stored on the device.
  EXPECT_FALSE(Device("deviceA")->IsAuthenticated()) << "a sign-out survives a restart";
  EXPECT_TRUE(Device("deviceB")->IsAuthenticated());
}

TEST_F(LocalGameServicesTest, ASaveOnOneDeviceLoadsOnTheOtherByteForByte) {
  auto a = Device("deviceA");
  auto b = Device("deviceB");
  ASSERT_TRUE(SignIn(*a));
  ASSERT_TRUE(SignIn(*b));
  // The explicit length keeps the zero byte, where a C string would end: 14 characters, \0, \xff
  // and the literal's own terminator make 17. The byte 0xff is not valid UTF-8, so a store that
  // handled the data as text would fail here.
  const std::string data = std::string("1.5 A%12%True%\0\xff", 17) + std::string(3000, 'x');
  SavedGameInfo g = Open(*a);
  EXPECT_TRUE(g.isOpen);
  EXPECT_EQ(Read(*a, g), "") << "a new saved game is empty";
  ASSERT_EQ(Commit(*a, g, 1234.5, data), ServiceStatus::Success);

  SavedGameInfo gb = Open(*b);
  EXPECT_EQ(gb.description, "Saved Game at noon");
  EXPECT_DOUBLE_EQ(gb.playedSeconds, 1234.5);
  EXPECT_EQ(Read(*b, gb), data);

  std::vector<SavedGameInfo> list;
  b->FetchAllSavedGames([&](ServiceStatus, std::vector<SavedGameInfo> l) { list = l; });
  b->Poll();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "save");

  ServiceStatus del = ServiceStatus::Failure;
  b->Delete(gb, [&](ServiceStatus st) { del = st; });
  b->Poll();
  EXPECT_EQ(del, ServiceStatus::Success);
  // Opening a deleted name starts a new, empty saved game, so the read succeeds with "" and does
  // not return "<unread>".
  EXPECT_EQ(Read(*a, Open(*a)), "") << "deleted for every device";
}

TEST_F(LocalGameServicesTest, ConflictingCommitsResolveToTheLongestPlayedCopyAtTheNextOpen) {
  struct Case {
    double playedA, playedB;
    const char* winner;
  } cases[] = {{50, 100, "B"}, {300, 100, "A"}};
  for (const auto& c : cases) {
    // The second case must not find the copies of the first.
    fs::remove_all(root_ / "cloud");
    auto a = Device("deviceA");
    auto b = Device("deviceB");
    ASSERT_TRUE(SignIn(*a));
    ASSERT_TRUE(SignIn(*b));
    // Both handles are opened before either commit. Opening ga after B's commit would make A's
    // commit a plain update with no conflict to resolve.
    SavedGameInfo ga = Open(*a);
    SavedGameInfo gb = Open(*b);
    ASSERT_EQ(Commit(*b, gb, c.playedB, "B"), ServiceStatus::Success);
    ASSERT_EQ(Commit(*a, ga, c.playedA, "A"), ServiceStatus::Success) << "kept as a conflict";
    SavedGameInfo after = Open(*a);
    EXPECT_EQ(Read(*a, after), c.winner);
    EXPECT_DOUBLE_EQ(after.playedSeconds, std::max(c.playedA, c.playedB));
    // Resolved once: a commit on the fresh handle is a plain update.
    ASSERT_EQ(Commit(*a, after, 1000, "A2"), ServiceStatus::Success);
    EXPECT_EQ(Read(*b, Open(*b)), "A2");
  }
}

TEST_F(LocalGameServicesTest, AnUnwritableCloudFailsTheCommitAndKeepsTheOldCopy) {
  auto a = Device("deviceA");
  ASSERT_TRUE(SignIn(*a));
  SavedGameInfo g = Open(*a);
  ASSERT_EQ(Commit(*a, g, 10, "first"), ServiceStatus::Success);
  // Opened again so that the handle is current; the failure below then comes from the blocked
  // folder and not from a stale handle.
  g = Open(*a);
  // A leftover temporary file (a crash mid-commit) is not a saved game.
  std::ofstream(root_ / "cloud" / "saves" / ".save.json.tmp-1-2") << "{\"half";
  EXPECT_EQ(Read(*a, Open(*a)), "first");

  // Tests run as root, which ignores modes: a plain file where the folder was.
  fs::rename(root_ / "cloud" / "saves", root_ / "saves-aside");
  std::ofstream(root_ / "cloud" / "saves") << "not a folder";
  EXPECT_EQ(Commit(*a, g, 20, "second"), ServiceStatus::Failure);
  fs::remove(root_ / "cloud" / "saves");
  // The folder was moved aside, not deleted, so the read below sees the files as the failed commit
  // left them.
  fs::rename(root_ / "saves-aside", root_ / "cloud" / "saves");
  EXPECT_EQ(Read(*a, Open(*a)), "first");

  fs::remove_all(root_ / "cloud");
  std::ofstream(root_ / "cloud") << "not a folder";
  // deviceB has not signed in during this test, so it needs the shared profile, and the cloud path
  // is now a plain file.
  EXPECT_FALSE(SignIn(*Device("deviceB"))) << "no profile can be made";
}

TEST_F(LocalGameServicesTest, NamesThatAreNotPlainWordsAreRefused) {
  auto a = Device("deviceA");
  ASSERT_TRUE(SignIn(*a));
  for (const char* bad : {"", "../x", "a/b", ".hidden", "a b", "save.conflict-1"}) {
    // Starts as Success, so an open that is never answered fails the check as well.
    ServiceStatus st = ServiceStatus::Success;
    a->OpenWithAutomaticConflictResolution(bad, [&](ServiceStatus x, SavedGameInfo) { st = x; });
    a->ReportScore(1, bad, [](ServiceStatus) {});
    a->Poll();
    EXPECT_EQ(st, ServiceStatus::BadName) << bad;
  }
  EXPECT_FALSE(fs::exists(root_ / "x.json"));
  // An underscore is allowed inside a name.
  EXPECT_TRUE(IsValidServiceName("demonforge_save"));
  EXPECT_TRUE(IsValidServiceName("farthest_stage"));
}

TEST_F(LocalGameServicesTest, TheLeaderboardRanksScoresBestFirstAndSharesRanksOnTies) {
  auto a = Device("deviceA");
  ASSERT_TRUE(SignIn(*a));
  // Out of order and with a tie, so the order of reporting cannot pass for the ranking. Each
  // report stays as its own row, and a null completion is accepted.
  for (int64_t score : {3, 15, 7, 15}) a->ReportScore(score, "farthest_stage", nullptr);
  a->Poll();
  std::vector<LeaderboardRow> rows;
  int mine = -1;
  a->LoadScores("farthest_stage", [&](ServiceStatus st, std::vector<LeaderboardRow> r, int rank) {
    EXPECT_EQ(st, ServiceStatus::Success);
    rows = r;
    mine = rank;
  });
  a->Poll();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].score, 15);
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[1].rank, 1);
  EXPECT_EQ(rows[2].score, 7);
  // Ranks count the better scores: 15, 15 and 7 rank 1, 1 and 3, and the tie leaves no rank 2.
  EXPECT_EQ(rows[2].rank, 3);
  EXPECT_EQ(rows[3].score, 3);
  // All four rows are this player's; the rank handed back is that of the best one.
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(rows[0].player, a->PlayerName());
}

}  // namespace
}  // namespace df
