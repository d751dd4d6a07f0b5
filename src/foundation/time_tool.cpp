/*
 * Reads the clock, converts between second counts and calendar dates, and writes dates and
 * durations as text. Timestamps start at now(), pass through unixMillis or localMillis and are
 * rounded to seconds. The local ones already contain the zone offset, so StampToDateTime and
 * ParseTimeString do pure calendar arithmetic and apply no zone. Duration methods break a count up
 * with split and format it through QString. The replaceable clock is the shared mutable state, and
 * a mutex guards it.
 */
#include "foundation/time_tool.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>
#include <vector>

#include "foundation/language_text.h"
#include "foundation/q_string.h"

namespace bingo::foundation {

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Starts at Sunday to match DateTime::dayOfWeek, where 0 is Sunday.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// The mutex and the clock are function-local statics, created on first use, so code that runs
// during static initialization can already reach them.
std::mutex& clockMutex() {
  static std::mutex m;
  return m;
}
TimeTool::Clock& clockSource() {
  static TimeTool::Clock c;
  return c;
}

std::chrono::system_clock::time_point now() {
  std::lock_guard lock(clockMutex());
  // With no clock set, the system clock answers. A set clock runs while the mutex is held, so it
  // must not call SetClock or a timestamp method, which would lock the same mutex again.
  return clockSource() ? clockSource()() : std::chrono::system_clock::now();
}

// Rounds toward minus infinity where plain division rounds toward zero: floorDiv(-1, 86400) is -1,
// so a second before the epoch belongs to the day before it.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // therefore belong to the previous year.
  y -= m <= 2;
  std::int64_t era = floorDiv(y, 400);
  std::int64_t yoe = y - era * 400;
  // (153 * n + 2) / 5 is the number of days before month n counted from March: 31 for April, 61
  // for May.
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days. For 1970-01-01 the era is 4 and doe is 135080, which
  // adds up to 719468, and the shift brings that to 0.
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  std::int64_t era = floorDiv(z, 146097);
  std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365. The last one matters on the
  // final day of an era: doe 146096 gives year 399, not 400.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Turns the March-based year back into the calendar year for January and February.
  y = yoe + era * 400 + (m <= 2);
}

// The offset valid at that very instant, daylight saving included, in seconds east of UTC. When
// the conversion fails, the time is treated as UTC.
std::int64_t localOffsetSeconds(std::time_t at) {
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  return local.tm_gmtoff;
}

// Milliseconds to whole seconds, a half to the even second.
std::int64_t roundMillisToSeconds(std::int64_t ms) {
  std::int64_t s = floorDiv(ms, 1000);
  // The floor keeps rest within 0 to 999 for times before the epoch too. 1500 ms gives 2 and 2500
  // ms also gives 2, since a half moves up from an odd second and stays on an even one.
  std::int64_t rest = ms - s * 1000;
  if (rest > 500 || (rest == 500 && (s & 1))) ++s;
  return s;
}

std::int64_t unixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
}

// The offset is added to the count itself, so the result is the local wall clock written as if it
// were UTC, not a Unix time.
std::int64_t localMillis() {
  std::int64_t ms = unixMillis();
  return ms + localOffsetSeconds(static_cast<std::time_t>(floorDiv(ms, 1000))) * 1000;
}

struct Span {
  std::int64_t days, hours, minutes, seconds;
};
// 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second.
Span split(std::int64_t t) {
  return {t / 86400, t % 86400 / 3600, t % 3600 / 60, t % 60};
}

std::string twoDigits(std::int64_t v) {
  return formatValue(v, "D2");
}

// Reads up to maxDigits digits and moves i past them; false when there is no digit at i. Further
// digits stay unread, so a number that is too long fails at the caller's separator check.
bool readNumber(std::string_view s, std::size_t& i, int maxDigits, int& out) {
  std::size_t start = i;
  out = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits) {
    out = out * 10 + (s[i] - '0');
    ++i;
  }
  return i > start;
}

// kDays holds the common-year lengths, and the comparison adds one day for February in a leap
// year.
bool validDate(std::int64_t y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap);
}

}  // namespace

// An empty clock brings the system clock back.
void TimeTool::SetClock(Clock clock) {
  std::lock_guard lock(clockMutex());
  clockSource() = std::move(clock);
}

std::int64_t TimeTool::GetTimestamp() {
  return roundMillisToSeconds(localMillis());
}

std::int64_t TimeTool::GetTimestampMilliSeconds() {
  return localMillis();
}

std::int32_t TimeTool::GetTimestampInt() {
  return static_cast<std::int32_t>(GetTimestamp());
}

std::int64_t TimeTool::GetTimestampUTC() {
  return roundMillisToSeconds(unixMillis());
}

// Midnight in whatever zone the stamp is counted in: a local stamp gives local midnight. Flooring
// sends -1 to -86400.
std::int64_t TimeTool::GetDayStartStamp(std::int64_t time) {
  return floorDiv(time, 86400) * 86400;
}

DateTime TimeTool::StampToDateTime(std::int64_t stamp) {
  DateTime t;
  std::int64_t days = floorDiv(stamp, 86400);
  std::int64_t rest = stamp - days * 86400;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  // Day 0, 1970-01-01, was a Thursday, hence the 4. The floored remainder stays within 0 to 6 for
  // earlier dates: day -5 gives 6, a Saturday.
  t.dayOfWeek = static_cast<int>(floorDiv(days + 4, 7) * -7 + days + 4);
  return t;
}

std::optional<std::int64_t> TimeTool::ParseTimeString(std::string_view text) {
  // The English culture's forms: "2024-05-01", "2024-05-01 13:30[:15]", "2024-05-01T13:30:15",
  // "2024/05/01 ...", "5/1/2024 [1:30[:15] [PM]]".
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t i = 0;
  int a = 0, b = 0, c = 0;
  if (!readNumber(text, i, 4, a)) return std::nullopt;
  // Four digits in front mean year, month, day; fewer mean month, day, year, which is accepted
  // with slashes but not with dashes.
  bool yearFirst = i == 4;
  if (i >= text.size() || (text[i] != '-' && text[i] != '/')) return std::nullopt;
  char sep = text[i++];
  if (!readNumber(text, i, 2, b) || i >= text.size() || text[i++] != sep) return std::nullopt;
  if (!readNumber(text, i, 4, c)) return std::nullopt;
  std::int64_t year = yearFirst ? a : c;
  int month = yearFirst ? b : a;
  int day = yearFirst ? c : b;
  if (!yearFirst && sep != '/') return std::nullopt;
  if (!validDate(year, month, day)) return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  // A date without a time means midnight.
  if (i < text.size()) {
    if (text[i] != ' ' && text[i] != 'T') return std::nullopt;
    while (i < text.size() && (text[i] == ' ' || text[i] == 'T')) ++i;
    if (!readNumber(text, i, 2, hour) || i >= text.size() || text[i++] != ':') return std::nullopt;
    if (!readNumber(text, i, 2, minute)) return std::nullopt;
    if (i < text.size() && text[i] == ':') {
      ++i;
      if (!readNumber(text, i, 2, second)) return std::nullopt;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    std::string_view rest = text.substr(i);
    if (rest == "AM" || rest == "am" || rest == "PM" || rest == "pm") {
      if (hour < 1 || hour > 12) return std::nullopt;
      bool pm = rest[0] == 'P' || rest[0] == 'p';
      // The remainder sends 12 to 0 before the afternoon shift: 12 AM is 0, 12 PM is 12 and 1 PM
      // is 13.
      hour = hour % 12 + (pm ? 12 : 0);
    } else if (!rest.empty()) {
      return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  // No zone is applied, so StampToDateTime gives the same date and time back: "1970-01-02 01:00"
  // is 90000.
  return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string TimeTool::TimeFormat2Power(std::int64_t dt) {
  return QString::TimeFormat_MS(dt);
}

std::string TimeTool::TimeFormatRecoredRank(std::int64_t stamp) {
  DateTime t = StampToDateTime(stamp);
  return QString::FormatWith("{0:D2}/{1:D2}/{2} {3:D2}:{4:D2}", t.day, t.month, t.year, t.hour, t.minute);
}

std::string TimeTool::FormatTime(std::int64_t time) {
  // Values below a minute, negative ones included, get the "time_now" text. Larger ones are cut to
  // whole units, so 7199 seconds count as 1 hour.
  if (time < 60) return languageText("time_now");
  if (time < 3600) return QString::FormatWith(languageText("minute_ago"), time / 60);
  if (time < 86400) return QString::FormatWith(languageText("hour_ago"), time / 3600);
  return QString::FormatWith(languageText("days_ago"), time / 86400);
}

std::string TimeTool::FormatTimeRank(std::string_view format1, std::string_view format2, std::int64_t time) {
  Span s = split(time);
  // format1 receives four numbers, but format2 receives one finished clock text that begins with a
  // space.
  if (s.days >= 1) return QString::FormatWith(format1, s.days, s.hours, s.minutes, s.seconds);
  return QString::FormatWith(format2,
                             QString::FormatWith(" {0:D2}:{1:D2}:{2:D2}", s.hours, s.minutes, s.seconds));
}

std::string TimeTool::FormatTimeEvent(std::string_view format, std::int64_t time) {
  Span s = split(time);
  // Exactly one day still takes the clock form and reads "24:00:00"; the caller's format applies
  // from the next second on.
  if (time > 86400) return QString::FormatWith(format, s.days, s.hours, s.minutes);
  return QString::FormatWith("{0:D2}:{1:D2}:{2:D2}", s.days * 24 + s.hours, s.minutes, s.seconds);
}

std::string TimeTool::FormatTimeEvent2(std::int64_t time) {
  Span s = split(time);
  const char* pattern = time > 4 * 86400 ? "{0}:{1:D2}:{2:D2}" : "{0:D2}:{1:D2}:{2:D2}";
  // Days are folded into the hours: 90061 seconds read "25:01:01".
  return QString::FormatWith(pattern, s.days * 24 + s.hours, s.minutes, s.seconds);
}

std::string TimeTool::FormatTimeHour(std::string_view format, std::int64_t time) {
  Span s = split(time);
  std::int64_t h = s.days * 24 + s.hours;
  std::string clock;
  // Below one hour the hour field is left out: 125 seconds read "02:05".
  if (h <= 0) {
    clock = QString::FormatWith("{0:D2}:{1:D2}", s.minutes, s.seconds);
  } else if (h < 10) {
    clock = QString::FormatWith("{0:D2}:{1:D2}:{2:D2}", h, s.minutes, s.seconds);
  } else {
    clock = QString::FormatWith("{0:0}:{1:D2}:{2:D2}", h, s.minutes, s.seconds);
  }
  // A given format receives the clock text as {0}; an empty one returns the clock text alone.
  return format.empty() ? clock : QString::FormatWith(format, clock);
}

std::string TimeTool::GetTime(std::string_view name, std::int64_t time) {
  // A field is the remainder within its larger unit: for 90061 seconds "hou" gives "01", not "25".
  Span s = split(time);
  if (name == "day") return twoDigits(s.days);
  if (name == "hou") return twoDigits(s.hours);
  if (name == "min") return twoDigits(s.minutes);
  if (name == "sec") return twoDigits(s.seconds);
  return "00";
}

std::string TimeTool::GetLocalTime(std::string_view time, std::string_view format) {
  if (time.empty()) return {};
  double seconds = 0;
  auto r = std::from_chars(time.data(), time.data() + time.size(), seconds);
  // The whole text must be a number. from_chars also accepts "inf" and "nan", so the finite check
  // is needed, and the size limit keeps the cast to whole seconds in range.
  if (r.ec != std::errc() || r.ptr != time.data() + time.size() || !std::isfinite(seconds) ||
      std::fabs(seconds) > 253402300799.0) {
    return {};
  }
  // Floor instead of truncation keeps the fraction from going negative: -0.25 becomes second -1
  // and 750 milliseconds.
  auto whole = static_cast<std::int64_t>(std::floor(seconds));
  std::int64_t local = whole + localOffsetSeconds(static_cast<std::time_t>(whole));
  DateTime t = StampToDateTime(local);
  t.millisecond = static_cast<int>((seconds - static_cast<double>(whole)) * 1000.0);
  return FormatDateTime(t, format.empty() ? "d" : format);
}

std::string TimeTool::FormatDateTime(const DateTime& t, std::string_view pattern) {
  // A known single letter is short for a longer pattern, so the recursion is one level deep. Other
  // single characters go on to the loop below.
  if (pattern.size() == 1) {
    switch (pattern[0]) {
      case 'd':
        return FormatDateTime(t, "M/d/yyyy");
      case 'D':
        return FormatDateTime(t, "dddd, MMMM d, yyyy");
      case 't':
        return FormatDateTime(t, "h:mm tt");
      case 'T':
        return FormatDateTime(t, "h:mm:ss tt");
      case 'g':
        return FormatDateTime(t, "M/d/yyyy h:mm tt");
      case 'G':
        return FormatDateTime(t, "M/d/yyyy h:mm:ss tt");
      case 's':
        return FormatDateTime(t, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
      default:
        break;
    }
  }
  std::string out;
  std::size_t i = 0;
  auto pad = [](std::int64_t v, int width) { return formatValue(v, "D" + std::to_string(width)); };
  while (i < pattern.size()) {
    char c = pattern[i];
    // The length of a run of equal letters picks the form: for May, "M" gives "5", "MM" "05",
    // "MMM" "May".
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'y':
        // One or two letters show the year within its century: 2005 gives "5" and "05", and "yyyy"
        // gives "2005".
        out += run <= 2 ? pad(t.year % 100, static_cast<int>(run)) : pad(t.year, static_cast<int>(run));
        break;
      case 'M':
        // The table index needs a month from 1 to 12, which StampToDateTime provides.
        out += run >= 4   ? kMonthNames[t.month - 1]
               : run == 3 ? std::string(kMonthNames[t.month - 1]).substr(0, 3)
                          : pad(t.month, static_cast<int>(run));
        break;
      case 'd':
        out += run >= 4   ? kDayNames[t.dayOfWeek]
               : run == 3 ? std::string(kDayNames[t.dayOfWeek]).substr(0, 3)
                          : pad(t.day, static_cast<int>(run));
        break;
      case 'H':
        out += pad(t.hour, static_cast<int>(std::min<std::size_t>(run, 2)));
        break;
      case 'h':
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        out += pad(t.hour % 12 == 0 ? 12 : t.hour % 12, static_cast<int>(std::min<std::size_t>(run, 2)));
        break;
      case 'm':
        out += pad(t.minute, static_cast<int>(std::min<std::size_t>(run, 2)));
        break;
      case 's':
        out += pad(t.second, static_cast<int>(std::min<std::size_t>(run, 2)));
        break;
      case 'f': {
        // Zeros extend the three digits to seven, and the run then cuts without rounding: 45 ms is
        // "0450000", so "ff" gives "04".
        std::string ms = pad(t.millisecond, 3) + "0000";
        out += ms.substr(0, std::min<std::size_t>(run, 7));
        break;
      }
      case 't':
        out += run == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM");
        break;
      case '\'':
      case '"': {
        // Quoted text is copied as it is, up to the same kind of quote or, without one, to the end
        // of the pattern. The continue skips the run step, since i already stands behind the
        // quote.
        std::size_t close = pattern.find(c, i + 1);
        if (close == std::string_view::npos) close = pattern.size();
        out += pattern.substr(i + 1, close - i - 1);
        i = close + 1;
        continue;
      }
      case '\\':
        // A backslash copies the next character literally; at the end of the pattern it adds
        // nothing.
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        i += 2;
        continue;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace bingo::foundation
