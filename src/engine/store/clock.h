// clock.h — the clocks the game reads outside the frame loop, and the
// measure of time spent away.
//
// Clock is the interface: a monotonic real clock, the boot clock with its
// boot id, the wall clock and the local zone. SystemClock reads the machine,
// FakeClock is moved by hand (tests, headless mode).
//
// Time away: the game stores the wall moment of leaving as a binary date-time
// (the "sysString" preference); beside it we keep the boot id and boot-clock
// reading. Coming back on the same boot, the boot clock measures the time
// away, so setting the device clock forward earns nothing; after a reboot the
// wall clock is all there is. Never negative.
//
// Binary date-time: the 64-bit form of a local date-time as the .NET runtime
// writes it (DateTime.ToBinary of a Local value): 100-ns ticks since
// 0001-01-01 in the low 62 bits and the Local kind (binary 10) in the top two.
// Like that runtime, the ticks stored are those of the UTC instant, so reading
// back in any zone gives the same moment. The number is negative as int64.
//
// Layout: tick arithmetic, LocalDateTime, TimeAwayStamp, Clock, SystemClock,
// FakeClock, then keeping a stamp in the preference store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

class PrefsStore;

constexpr int64_t kTicksPerSecond = 10'000'000;                 // 100-ns ticks
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;    // 1970-01-01 00:00
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;        // 9999-12-31 23:59:59.9999999

// Ticks of a proleptic Gregorian civil time since 0001-01-01 00:00.
int64_t CivilTicks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The binary form of a local time given as its civil ticks and its zone's
// offset from UTC (seconds east), exactly as DateTime.ToBinary does it.
int64_t ToBinaryLocal(int64_t localTicks, int64_t utcOffsetSeconds);
// The UTC ticks of a binary date-time; nothing if it holds no valid date.
// Local and UTC kinds are understood; an unspecified kind is taken as UTC.
std::optional<int64_t> BinaryToUtcTicks(int64_t binary);
// Decimal text as kept in "sysString", and back (nothing for bad text).
std::string BinaryToText(int64_t binary);
std::optional<int64_t> ParseBinaryText(std::string_view text);

struct LocalDateTime {
  int year = 1;
  int month = 1;       // 1..12
  int day = 1;         // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int subTicks = 0;    // 100-ns ticks within the second
  int utcOffset = 0;   // seconds east of UTC in force at this moment

  int64_t Ticks() const { return CivilTicks(year, month, day, hour, minute, second) + subTicks; }
};

// What is kept at leaving to measure the time away later.
struct TimeAwayStamp {
  int64_t wallBinary = 0;  // binary date-time of the wall clock ("sysString")
  std::string bootId;      // boot the stamp was taken in; empty if unknown
  int64_t bootNanos = -1;  // boot-clock reading, ns; negative if unknown
};

class Clock {
 public:
  virtual ~Clock() = default;

  virtual double RealSeconds() const = 0;         // monotonic, since the clock was made
  virtual int64_t BootNanos() const = 0;          // ns since boot, suspend included
  virtual const std::string& BootId() const = 0;  // differs on every boot; empty if unknown
  virtual int64_t WallUnixNanos() const = 0;      // the device clock, ns since 1970 UTC
  // Offset of the local zone from UTC at a moment (seconds east). Follows TZ.
  virtual int UtcOffsetAt(int64_t unixSeconds) const;

  int64_t WallUtcTicks() const;
  LocalDateTime LocalNow() const;
  int64_t NowBinary() const;  // what SaveTimeData stores, as a number

  TimeAwayStamp Stamp() const;
  // Seconds from the stamp to now: by the boot clock when the stamp was taken
  // in this boot, else by the wall clock. 0 when time went backwards or the
  // stamp holds no valid date.
  double SecondsSince(const TimeAwayStamp& stamp) const;
};

class SystemClock final : public Clock {
 public:
  SystemClock();  // reads the boot id once: it cannot change while we run
  double RealSeconds() const override;
  int64_t BootNanos() const override;
  const std::string& BootId() const override { return bootId_; }
  int64_t WallUnixNanos() const override;

 private:
  int64_t startNanos_;  // CLOCK_MONOTONIC at construction
  std::string bootId_;  // /proc/sys/kernel/random/boot_id
};

class FakeClock final : public Clock {
 public:
  static constexpr int64_t kDefaultWall = 1'798'026'120'000'000'000;  // 2026-12-23 11:42:00 UTC, ns

  explicit FakeClock(int64_t wallUnixNanos = kDefaultWall, std::string bootId = "fake-boot-1");

  double RealSeconds() const override { return double(realNanos_) / 1e9; }
  int64_t BootNanos() const override { return bootNanos_; }
  const std::string& BootId() const override { return bootId_; }
  int64_t WallUnixNanos() const override { return wallNanos_; }
  int UtcOffsetAt(int64_t unixSeconds) const override;

  // Each clock holds nanoseconds in 64 bits (about 292 years either way of its
  // zero): a move that would take any of them past that is refused whole and
  // answers false, and the clocks stay as they were.
  bool Advance(double seconds);          // time passes: every clock moves; negative is ignored
  bool AdvanceWallOnly(double seconds);  // the device clock is set, forward or back
  void Reboot(std::string bootId);       // a new boot: boot and real clocks restart
  void SetUtcOffset(std::optional<int> seconds) { fixedOffset_ = seconds; }  // empty: follow TZ

 private:
  int64_t realNanos_ = 0;               // ns
  int64_t bootNanos_;                   // ns
  int64_t wallNanos_;                   // ns since 1970 UTC
  std::string bootId_;
  std::optional<int> fixedOffset_;      // seconds east of UTC
};

// "sysString" holds the binary date-time as the game has always kept it;
// "sysBoot" adds "<boot id> <boot ns> <same binary>", trusted only while its
// binary matches "sysString", so a sysString written alone is never paired
// with an old boot reading.
inline constexpr const char* kSysStringKey = "sysString";
inline constexpr const char* kSysBootKey = "sysBoot";

bool StoreTimeAway(PrefsStore& store, const TimeAwayStamp& stamp);  // false if not written
// Nothing when "sysString" is absent or unreadable (no time away).
std::optional<TimeAwayStamp> LoadTimeAway(const PrefsStore& store);

}  // namespace df
