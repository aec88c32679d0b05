// clock.cpp — civil-time arithmetic, the binary date-time, the system and
// fake clocks, the time-away measure and its storage.
#include "engine/store/clock.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>

#include "engine/store/prefs_store.h"

namespace df {
namespace {

// Turns nanosecond clock readings into civil dates and binary date-times, and measures the seconds
// between a stored moment and now. Leaving goes through Stamp and StoreTimeAway, coming back
// through LoadTimeAway and SecondsSince, and the two halves meet in the preference text. Clock
// builds its results on the readings its subclasses supply, so the system and fake clocks share
// the same arithmetic. Moments before 1970 are negative, which is why the conversions round down
// instead of toward zero.
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;  // kind Local in the top two bits
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// Rounds toward minus infinity, where C++ division rounds toward zero: -1 / 100 gives -1 here, not
// 0. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to a proleptic Gregorian date, counting in 400-year
// eras that start on 1 March so the leap day falls at the end of a year.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before. 1970-01-01 becomes year
  // 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;                                   // 0..399
  int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // 0..365
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // 0..146096
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil; the last line moves January and February back into the following civil
// year.
void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far before dividing by 365, so the last day of a leap year
  // doesn't spill into the next year.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  *d = int(doy - (153 * mp + 2) / 5 + 1);
  *m = int(mp < 10 ? mp + 3 : mp - 9);
  *y = int(yoe + era * 400 + (*m <= 2));
}

int64_t ToNanos(double seconds) { return std::llround(seconds * 1e9); }

}  // namespace

// Fields aren't range-checked: hour 24 simply lands on the next day's midnight.
int64_t CivilTicks(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, month, day);
  return kUnixEpochTicks + days * kTicksPerDay +
         (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * kTicksPerSecond;
}

int64_t ToBinaryLocal(int64_t localTicks, int64_t utcOffsetSeconds) {
  int64_t stored = localTicks - utcOffsetSeconds * kTicksPerSecond;
  if (stored < 0) stored += kTicksCeiling;  // a UTC instant before year 1 wraps, as .NET does
  return int64_t(uint64_t(stored) | kLocalMask);
}

std::optional<int64_t> BinaryToUtcTicks(int64_t binary) {
  uint64_t bits = uint64_t(binary);
  // The mask drops the kind bits, so a wrapped negative shows up as a value just under 2^62.
  int64_t ticks = int64_t(bits & kTicksMask);
  // Utc and unspecified kinds hold the ticks as they are (no zone is known
  // for the latter); Local holds UTC ticks, wrapped below year 1.
  if ((bits & kLocalMask) && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
  // An instant before year 1 is negative again after unwrapping, so it gives nothing.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

std::string BinaryToText(int64_t binary) { return std::to_string(binary); }

std::optional<int64_t> ParseBinaryText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes a minus sign but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up: "12x" fails, as does a number too large for 64 bits.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// ---- Clock -----------------------------------------------------------------

int Clock::UtcOffsetAt(int64_t unixSeconds) const {
  std::time_t t = std::time_t(unixSeconds);
  std::tm tm{};
  // A moment the C library can't convert is treated as UTC.
  if (!::localtime_r(&t, &tm)) return 0;
  return int(tm.tm_gmtoff);
}

int64_t Clock::WallUtcTicks() const { return kUnixEpochTicks + FloorDiv(WallUnixNanos(), 100); }

LocalDateTime Clock::LocalNow() const {
  // Read once, so the offset and every field describe the same instant.
  int64_t nanos = WallUnixNanos();
  LocalDateTime out;
  out.utcOffset = UtcOffsetAt(FloorDiv(nanos, 1'000'000'000));
  int64_t local = FloorDiv(nanos, 100) + int64_t(out.utcOffset) * kTicksPerSecond;  // since 1970
  int64_t days = FloorDiv(local, kTicksPerDay);
  // Lies in 0..kTicksPerDay - 1 even before 1970: at UTC, local = -1 gives day -1 and 23:59:59
  // with subTicks 9999999.
  int64_t inDay = local - days * kTicksPerDay;
  CivilFromDays(days, &out.year, &out.month, &out.day);
  int64_t secs = inDay / kTicksPerSecond;
  out.hour = int(secs / 3600);
  out.minute = int(secs / 60 % 60);
  out.second = int(secs % 60);
  out.subTicks = int(inDay % kTicksPerSecond);
  return out;
}

int64_t Clock::NowBinary() const {
  LocalDateTime now = LocalNow();
  // Ticks() includes the offset and ToBinaryLocal takes it out again, leaving the UTC instant.
  return ToBinaryLocal(now.Ticks(), now.utcOffset);
}

TimeAwayStamp Clock::Stamp() const {
  TimeAwayStamp s;
  s.wallBinary = NowBinary();
  s.bootId = BootId();
  // Without a boot id the reading couldn't be matched to a boot later, so it is marked unknown.
  s.bootNanos = s.bootId.empty() ? -1 : BootNanos();
  return s;
}

double Clock::SecondsSince(const TimeAwayStamp& stamp) const {
  // Once the boot matches, the wall clock isn't consulted, even if the difference comes out as 0.
  if (!stamp.bootId.empty() && stamp.bootNanos >= 0 && stamp.bootId == BootId()) {
    int64_t d = BootNanos() - stamp.bootNanos;
    return d > 0 ? double(d) / 1e9 : 0.0;
  }
  std::optional<int64_t> then = BinaryToUtcTicks(stamp.wallBinary);
  if (!then) return 0.0;
  int64_t d = WallUtcTicks() - *then;
  return d > 0 ? double(d) / double(kTicksPerSecond) : 0.0;
}

// ---- SystemClock -----------------------------------------------------------

namespace {
int64_t Read(clockid_t id) {
  timespec ts{};
  ::clock_gettime(id, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
}  // namespace

SystemClock::SystemClock() : startNanos_(Read(CLOCK_MONOTONIC)) {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  // If the file can't be read the id stays empty, and time away is then measured by the wall
  // clock.
  std::getline(in, bootId_);
  while (!bootId_.empty() && (bootId_.back() == '\n' || bootId_.back() == ' ')) bootId_.pop_back();
}

double SystemClock::RealSeconds() const { return double(Read(CLOCK_MONOTONIC) - startNanos_) / 1e9; }
int64_t SystemClock::BootNanos() const { return Read(CLOCK_BOOTTIME); }
int64_t SystemClock::WallUnixNanos() const { return Read(CLOCK_REALTIME); }

// ---- FakeClock -------------------------------------------------------------

FakeClock::FakeClock(int64_t wallUnixNanos, std::string bootId)
    : bootNanos_(1000 * int64_t(1'000'000'000)), wallNanos_(wallUnixNanos), bootId_(std::move(bootId)) {}

int FakeClock::UtcOffsetAt(int64_t unixSeconds) const {
  // Tests whether an offset is set, not its value, so a fixed offset of 0 means UTC rather than
  // TZ.
  return fixedOffset_ ? *fixedOffset_ : Clock::UtcOffsetAt(unixSeconds);
}

namespace {
// clock + seconds in nanoseconds, or nothing when it leaves what 64 bits hold.
std::optional<int64_t> Moved(int64_t clockNanos, double seconds) {
  // 9.2e9 s is 9.2e18 ns, just below the int64 limit of about 9.22e18.
  if (!(std::fabs(seconds) < 9.2e9)) return std::nullopt;  // NaN too; llround would overflow first
  int64_t out = 0;
  if (__builtin_add_overflow(clockNanos, ToNanos(seconds), &out)) return std::nullopt;
  return out;
}
}  // namespace

bool FakeClock::Advance(double seconds) {
  if (!(seconds > 0)) return true;
  // All three results are worked out before any is stored, so a refusal leaves no clock moved.
  const auto real = Moved(realNanos_, seconds), boot = Moved(bootNanos_, seconds), wall = Moved(wallNanos_, seconds);
  if (!real || !boot || !wall) return false;
  realNanos_ = *real;
  bootNanos_ = *boot;
  wallNanos_ = *wall;
  return true;
}

bool FakeClock::AdvanceWallOnly(double seconds) {
  // The boot clock stays put, so a stamp from the same boot measures no extra time.
  const auto wall = Moved(wallNanos_, seconds);
  if (!wall) return false;
  wallNanos_ = *wall;
  return true;
}

// The wall clock carries on; with a new id, older stamps fall back to it.
void FakeClock::Reboot(std::string bootId) {
  bootId_ = std::move(bootId);
  bootNanos_ = 0;
  realNanos_ = 0;
}

// ---- storage ---------------------------------------------------------------

bool StoreTimeAway(PrefsStore& store, const TimeAwayStamp& stamp) {
  std::string wall = BinaryToText(stamp.wallBinary);
  bool ok = store.SetString(kSysStringKey, wall);
  // The wall text is repeated in the boot entry so that LoadTimeAway can tell whether the two were
  // written together.
  if (!stamp.bootId.empty() && stamp.bootNanos >= 0)
    ok = store.SetString(kSysBootKey, stamp.bootId + " " + std::to_string(stamp.bootNanos) + " " + wall) && ok;
  else
    ok = store.DeleteKey(kSysBootKey) && ok;
  return ok;
}

std::optional<TimeAwayStamp> LoadTimeAway(const PrefsStore& store) {
  if (!store.HasKey(kSysStringKey)) return std::nullopt;
  std::optional<int64_t> wall = ParseBinaryText(store.GetString(kSysStringKey));
  if (!wall) return std::nullopt;
  TimeAwayStamp s;
  s.wallBinary = *wall;
  std::string boot = store.GetString(kSysBootKey);
  size_t a = boot.find(' ');
  // With no first space, b is npos too and the boot entry is ignored.
  size_t b = a == std::string::npos ? a : boot.find(' ', a + 1);
  if (b != std::string::npos) {
    std::optional<int64_t> nanos = ParseBinaryText(std::string_view(boot).substr(a + 1, b - a - 1));
    std::optional<int64_t> pairedWall = ParseBinaryText(std::string_view(boot).substr(b + 1));
    // wall holds a value here, so an unreadable pairedWall can't equal it. On any mismatch the
    // stamp keeps its empty boot id and the wall clock decides.
    if (a > 0 && nanos && *nanos >= 0 && pairedWall == wall) {
      s.bootId = boot.substr(0, a);
      s.bootNanos = *nanos;
    }
  }
  return s;
}

}  // namespace df
