// clock_test.cpp — civil ticks and the binary date-time against known dates,
// local time in a fixed zone, time away on the boot clock versus the wall
// clock, and the stamp kept in the preference store.
#include "engine/store/clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/store/prefs_store.h"

namespace df {
namespace {

// Pins TZ for the test and puts the old value back.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ZoneGuard() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(CivilTicks, KnownDates) {
  struct Case {
    int y, m, d, h, mi, s;
    int64_t ticks;
  } cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, kUnixEpochTicks},
      {1600, 12, 31, 23, 59, 59, 504911231990000000},
      {2000, 3, 1, 0, 0, 0, 630874656000000000},
      {2024, 2, 29, 0, 0, 0, 638447616000000000},
      {2026, 12, 23, 11, 42, 0, 639336229200000000},
      {9999, 12, 31, 23, 59, 59, 3155378975990000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CivilTicks(c.y, c.m, c.d, c.h, c.mi, c.s), c.ticks) << c.y << "-" << c.m << "-" << c.d;
}

TEST(BinaryDateTime, LocalValueInUtcZone) {
  ZoneGuard zone("UTC");
  FakeClock clock;  // 2026-12-23 11:42:00 UTC
  LocalDateTime now = clock.LocalNow();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.hour, 11);
  EXPECT_EQ(now.utcOffset, 0);
  EXPECT_EQ(clock.NowBinary(), -8584035807654775808LL);  // 639336229200000000 | Local kind
  EXPECT_EQ(BinaryToText(clock.NowBinary()), "-8584035807654775808");
  EXPECT_EQ(BinaryToUtcTicks(clock.NowBinary()), 639336229200000000);
}

TEST(BinaryDateTime, LocalValueStoresTheUtcInstant) {
  ZoneGuard zone("KST-9");
  FakeClock clock(FakeClock::kDefaultWall - 9LL * 3600 * 1'000'000'000);  // 02:42 UTC
  LocalDateTime now = clock.LocalNow();
  EXPECT_EQ(now.utcOffset, 9 * 3600);
  EXPECT_EQ(now.Ticks(), CivilTicks(2026, 12, 23, 11, 42, 0));
  EXPECT_EQ(clock.NowBinary(), -8584036131654775808LL);  // ticks of 02:42 UTC | Local kind
  // Read back in another zone, it is still the same instant.
  ZoneGuard other("UTC");
  EXPECT_EQ(BinaryToUtcTicks(clock.NowBinary()), CivilTicks(2026, 12, 23, 2, 42, 0));
}

TEST(BinaryDateTime, ParsingAndInvalidValues) {
  EXPECT_EQ(ParseBinaryText("-8584035807654775808"), -8584035807654775807LL - 1);
  EXPECT_EQ(ParseBinaryText(" 42 "), 42);
  for (const char* bad : {"", "abc", "12x", "99999999999999999999", "- 1"})
    EXPECT_FALSE(ParseBinaryText(bad)) << bad;
  // Ticks beyond year 9999 hold no date.
  EXPECT_FALSE(BinaryToUtcTicks(int64_t(uint64_t(kMaxTicks + 1) | 0x8000'0000'0000'0000ull)));
  // A UTC instant before year 1 wraps as the runtime's does and reads back as
  // no date; a day later it reads back exactly.
  EXPECT_EQ(BinaryToUtcTicks(ToBinaryLocal(0, 3600)), std::nullopt);
  EXPECT_EQ(BinaryToUtcTicks(ToBinaryLocal(kTicksPerDay, 3600)), kTicksPerDay - 3600 * kTicksPerSecond);
}

TEST(TimeAway, BootClockWinsOverDeviceClockChanges) {
  struct Case {
    const char* what;
    double wallShift;  // seconds the device clock is set by while away
    bool reboot;
    double expected;  // seconds
  } cases[] = {
      {"plain half hour", 0, false, 1800},
      {"device clock a day forward", 86400, false, 1800},
      {"device clock a day back", -86400, false, 1800},
      {"reboot: wall clock measures", 0, true, 1800},
      {"reboot and clock forward: only the wall is left", 86400, true, 1800 + 86400},
      {"reboot and clock back: never negative", -86400, true, 0},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    TimeAwayStamp left = clock.Stamp();
    clock.Advance(1800);
    clock.AdvanceWallOnly(c.wallShift);
    if (c.reboot) clock.Reboot("fake-boot-2");
    EXPECT_DOUBLE_EQ(clock.SecondsSince(left), c.expected) << c.what;
  }
}

TEST(TimeAway, StampWithoutBootReadingUsesTheWall) {
  FakeClock clock;
  TimeAwayStamp left = clock.Stamp();
  left.bootId.clear();
  clock.Advance(600);
  clock.AdvanceWallOnly(60);
  EXPECT_DOUBLE_EQ(clock.SecondsSince(left), 660);
  TimeAwayStamp garbage;
  garbage.wallBinary = -1;  // no valid date: no time away
  EXPECT_EQ(clock.SecondsSince(garbage), 0);
}

class TimeAwayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/df-clock-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(TimeAwayStoreTest, StampSurvivesReopenAndPairsOnlyWithItsOwnSysString) {
  FakeClock clock;
  {
    PrefsStore store;
    store.Open(dir_);
    EXPECT_FALSE(LoadTimeAway(store));  // no "sysString": no time away
    ASSERT_TRUE(StoreTimeAway(store, clock.Stamp()));
  }
  clock.Advance(1800);
  clock.AdvanceWallOnly(86400);
  PrefsStore store;
  ASSERT_EQ(store.Open(dir_).status, PrefsOpenStatus::Ok);
  std::optional<TimeAwayStamp> left = LoadTimeAway(store);
  ASSERT_TRUE(left);
  EXPECT_EQ(store.GetString(kSysStringKey), BinaryToText(left->wallBinary));
  EXPECT_DOUBLE_EQ(clock.SecondsSince(*left), 1800);

  // A sysString written without its boot reading must not borrow the old one.
  TimeAwayStamp later = clock.Stamp();
  store.SetString(kSysStringKey, BinaryToText(later.wallBinary - 600 * kTicksPerSecond));
  left = LoadTimeAway(store);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->bootId.empty());
  EXPECT_DOUBLE_EQ(clock.SecondsSince(*left), 600);

  store.SetString(kSysStringKey, "not a number");
  EXPECT_FALSE(LoadTimeAway(store));
}

TEST(SystemClock, ReadsTheMachine) {
  SystemClock clock;
  EXPECT_FALSE(clock.BootId().empty());
  TimeAwayStamp now = clock.Stamp();
  EXPECT_EQ(now.bootId, clock.BootId());
  double away = clock.SecondsSince(now);
  EXPECT_GE(away, 0);
  EXPECT_LT(away, 5);
  EXPECT_GE(clock.RealSeconds(), 0);
  // Local fields agree with the C library's view of the same second.
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  LocalDateTime local = clock.LocalNow();
  EXPECT_EQ(local.year, tm.tm_year + 1900);
  EXPECT_EQ(local.utcOffset, tm.tm_gmtoff);
}

}  // namespace
}  // namespace df
