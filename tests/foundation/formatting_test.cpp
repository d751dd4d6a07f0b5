/*
 * Checks the text tools with fixed inputs and expected results: number grouping, rounding and
 * tolerant parsing, composite formatting, and durations, dates and clock readings. The methods
 * under test are static and called directly. Two tests first replace process-wide state, the
 * language lookup in one and the clock and TZ variable in the other, and both put it back at the
 * end so that later tests see the defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "foundation/language_text.h"
#include "foundation/number_tool.h"
#include "foundation/q_string.h"
#include "foundation/time_tool.h"

namespace bingo::foundation {
namespace {

// Groups digits in threes from 1000 up; a negative number such as -5000 stays ungrouped.
TEST(NumberToolTest, IntToString) {
  struct Case {
    std::int64_t in;
    const char* out;
  } cases[] = {{0, "0"},         {999, "999"},
               {1000, "1,000"},  {1000005, "1,000,005"},
               {-5000, "-5000"}, {9223372036854775807LL, "9,223,372,036,854,775,807"}};
  for (const auto& c : cases) EXPECT_EQ(NumberTool::IntToString(c.in), c.out) << c.in;
}

// Chips are rounded to whole numbers and money to two decimals: -2.5 gives -3 chips. Commas and
// outer blanks in the input are accepted. Text that is no number gives a bare 0 in all three
// forms, while a value of 29 digits still passes exactly.
TEST(NumberToolTest, ChipsAndMoney) {
  struct Case {
    const char* in;
    const char* chips;
    const char* money;
    const char* moneySs;
  } cases[] = {
      {"1234.5", "1,235", "1,234.50", "1234.5"},
      {"1234", "1,234", "1,234.00", "1234"},
      {"0.125", "0", "0.13", "0.13"},  // halves go away from zero
      {"-2.5", "-3", "-2.50", "-2.5"},
      {"1,234,567.891", "1,234,568", "1,234,567.89", "1234567.89"},
      {" 42 ", "42", "42.00", "42"},
      {"99.999", "100", "100.00", "100"},
      {"abc", "0", "0", "0"},
      {"", "0", "0", "0"},
      {"1.2.3", "0", "0", "0"},
      {"12345678901234567890123456789", "12,345,678,901,234,567,890,123,456,789",
       "12,345,678,901,234,567,890,123,456,789.00", "12345678901234567890123456789"},
      {"123456789012345678901234567890", "0", "0", "0"},  // beyond the decimal range
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberTool::FormatChips(c.in), c.chips) << c.in;
    // The flag false groups and pads to two decimals; true drops both, so 1234.5 stays 1234.5
    // instead of 1,234.50.
    EXPECT_EQ(NumberTool::FormatMoney(c.in, false), c.money) << c.in;
    EXPECT_EQ(NumberTool::FormatMoney(c.in, true), c.moneySs) << c.in;
  }
}

// Keeps at most the given number of decimals and does not pad shorter input with zeros. A negative
// count leaves the text unchanged.
TEST(NumberToolTest, FormatNumerAccCutsWithoutRounding) {
  EXPECT_EQ(NumberTool::FormatNumerAcc("3.14159", 2), "3.14");
  EXPECT_EQ(NumberTool::FormatNumerAcc("3.19999", 2), "3.19");
  EXPECT_EQ(NumberTool::FormatNumerAcc("3.1", 2), "3.1");
  EXPECT_EQ(NumberTool::FormatNumerAcc("3", 2), "3");
  EXPECT_EQ(NumberTool::FormatNumerAcc("", 2), "");
  EXPECT_EQ(NumberTool::FormatNumerAcc("3.14", -1), "3.14");
}

// From 1000 up, the value is divided by its suffix's unit and shown with one decimal, so
// 1250000000 becomes 1.25 and then 1.3B.
TEST(NumberToolTest, SimplifyNumber) {
  EXPECT_EQ(NumberTool::SimplifyNumber(1500), "1.5K");
  EXPECT_EQ(NumberTool::SimplifyNumber(999), "999");
  EXPECT_EQ(NumberTool::SimplifyNumber(1000), "1.0K");
  EXPECT_EQ(NumberTool::SimplifyNumber(2500000), "2.5M");
  EXPECT_EQ(NumberTool::SimplifyNumber(1250000000), "1.3B");
  EXPECT_EQ(NumberTool::SimplifyNumber(12.5), "12.5");
  // Beyond every suffix: the default text form, never "0.0B".
  EXPECT_EQ(NumberTool::SimplifyNumber(std::numeric_limits<double>::infinity()), "\xE2\x88\x9E");
  EXPECT_EQ(NumberTool::SimplifyNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

// The suffix follows the size before rounding: 9999999 is shown in thousands, and 9999.999 rounds
// to 10,000K rather than moving on to M. Up to six digits are only grouped. Text with a character
// that is no digit is returned as it came.
TEST(NumberToolTest, Numdispose) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"123", "123"},
      {"1234", "1,234"},
      {"123456", "123,456"},
      {"1234567", "1,235K"},
      {"12345678", "12,346K"},
      {"123456789", "123M"},
      {"123412345678", "123B"},
      {"9999999", "10,000K"},
      {"1234567890", "1,235M"},
      {"12a4", "12a4"},
      {"", ""},
      {"123456789012345678901234567890", "123456789012345678901234567890"},  // no suffix that long
  };
  for (const auto& c : cases) EXPECT_EQ(NumberTool::Numdispose(c.in), c.out) << c.in;
}

// The second argument is the fallback, returned for text that does not parse, that overflows the
// type or that reads as nan.
TEST(NumberExtTest, TolerantParsing) {
  EXPECT_FLOAT_EQ(NumberExt::ToFloat("3.25", 0), 3.25f);
  EXPECT_FLOAT_EQ(NumberExt::ToFloat("1,000.5", 0), 1000.5f);
  EXPECT_FLOAT_EQ(NumberExt::ToFloat("x", -1), -1.0f);
  EXPECT_FLOAT_EQ(NumberExt::ToFloat("1e50", -1), -1.0f);  // beyond float
  EXPECT_DOUBLE_EQ(NumberExt::ToDouble(" -2e3 ", 0), -2000.0);
  EXPECT_DOUBLE_EQ(NumberExt::ToDouble("nan", 7), 7.0);
  EXPECT_EQ(NumberExt::ToInt("42", 0), 42);
  EXPECT_EQ(NumberExt::ToInt("+42", 0), 42);
  EXPECT_EQ(NumberExt::ToInt("4.2", -1), -1);
  EXPECT_EQ(NumberExt::ToInt("2147483648", -1), -1);
  EXPECT_EQ(NumberExt::ToInt("-2147483648", 0), -2147483647 - 1);
}

TEST(QStringTest, ConcatAndFormat) {
  // A null C string adds nothing to the result instead of being dereferenced.
  const char* missing = nullptr;
  EXPECT_EQ(QString::Concat(">>>>>", "【App】", 42, " ", 1.5, true, missing, std::string("!")),
            ">>>>>【App】42 1.5True!");
  EXPECT_EQ(QString::FormatWith("{0}-{1:D2}-{2:N2}-{0}", 7, 3, 1234.5), "7-03-1,234.50-7");
  EXPECT_EQ(QString::FormatWith("{0,5}|{0,-5}|", "ab"), "   ab|ab   |");
  // Doubled braces stand for one literal brace, so this reads as {{, then {0}, then }}.
  EXPECT_EQ(QString::FormatWith("{{{0}}}", 1), "{1}");
  // In a custom pattern # shows a digit only if it is needed and 0 forces one, hence 3 without a
  // point but 07.
  EXPECT_EQ(QString::FormatWith("{0:0.##} {1:0.##} {2:00}", 2.5, 3.0, 7), "2.5 3 07");
  EXPECT_EQ(QString::FormatWith("{0:F1} {1:X} {2:x4}", 0.05, 255, 255), "0.1 FF 00ff");
  EXPECT_EQ(QString::FormatWith("{0:D2}", -5), "-05");
  // Malformed formats and missing arguments come back unchanged.
  EXPECT_EQ(QString::FormatWith("{1}", 1), "{1}");
  EXPECT_EQ(QString::FormatWith("{0", 1), "{0");
  EXPECT_EQ(QString::FormatWith("}", 1), "}");
}

// Exponent form is used from 1e15 for large numbers and for 0.00001 but not yet for 0.0001; the
// rows sit on both sides of each limit. The exponent has at least two digits.
TEST(QStringTest, RealNumbersInTheirShortestForm) {
  EXPECT_EQ(QString::Concat(0.1), "0.1");
  EXPECT_EQ(QString::Concat(1e15), "1E+15");
  EXPECT_EQ(QString::Concat(123456789012345.0), "123456789012345");
  EXPECT_EQ(QString::Concat(0.0001), "0.0001");
  EXPECT_EQ(QString::Concat(0.00001), "1E-05");
  EXPECT_EQ(QString::Concat(-2.5f), "-2.5");
  EXPECT_EQ(QString::Concat(0.1f), "0.1");  // a float in its own shortest form, not its double's
  EXPECT_EQ(QString::Concat(100.0), "100");
}

// The largest unit of a form is not wrapped: 6000 s is 100 minutes, and 360000 s is 100 hours.
// 90061 s is one each of day, hour, minute and second.
TEST(QStringTest, ClockTexts) {
  EXPECT_EQ(QString::TimeFormat_MS(65), "01:05");
  EXPECT_EQ(QString::TimeFormat_MS(6000), "100:00");
  EXPECT_EQ(QString::TimeFormat_HM(3661), "01:01");
  EXPECT_EQ(QString::TimeFormat_HMS(3661), "01:01:01");
  EXPECT_EQ(QString::TimeFormat_HMS(360000), "100:00:00");
  EXPECT_EQ(QString::TimeFormat_DHMS(90061), "01:01:01:01");
}

TEST(TimeToolTest, DurationTexts) {
  const std::int64_t day = 86400;
  EXPECT_EQ(TimeTool::FormatTimeEvent2(5 * day + 3 * 3600), "123:00:00");
  EXPECT_EQ(TimeTool::FormatTimeEvent2(2 * day), "48:00:00");
  EXPECT_EQ(TimeTool::FormatTimeEvent2(65), "00:01:05");
  // Above one day the template gets days, hours and minutes; at exactly one day it is passed over
  // and a clock text comes back.
  EXPECT_EQ(TimeTool::FormatTimeEvent("{0}d {1}h {2}m", 2 * day + 3600 + 120), "2d 1h 2m");
  EXPECT_EQ(TimeTool::FormatTimeEvent("{0}d", day), "24:00:00");  // exactly one day is not more than one
  EXPECT_EQ(TimeTool::FormatTimeRank("{0}d{1}h", "[{0}]", day + 3600), "1d1h");
  // 3723 s is less than a day, so the second template is used; the blank before 01 comes with the
  // inserted text, not from the template.
  EXPECT_EQ(TimeTool::FormatTimeRank("{0}d{1}h", "[{0}]", 3723), "[ 01:02:03]");
  EXPECT_EQ(TimeTool::FormatTimeHour("", 125), "02:05");
  EXPECT_EQ(TimeTool::FormatTimeHour("", 3725), "01:02:05");
  EXPECT_EQ(TimeTool::FormatTimeHour("left {0}", 36000 + 5), "left 10:00:05");
  EXPECT_EQ(TimeTool::FormatTimeHour("", day + 5), "24:00:05");
  EXPECT_EQ(TimeTool::GetTime("day", 3 * day), "03");
  EXPECT_EQ(TimeTool::GetTime("hou", 5 * 3600), "05");
  EXPECT_EQ(TimeTool::GetTime("min", 7 * 60), "07");
  EXPECT_EQ(TimeTool::GetTime("sec", 9), "09");
  EXPECT_EQ(TimeTool::GetTime("week", 9), "00");
  EXPECT_EQ(TimeTool::TimeFormat2Power(75), "01:15");
}

TEST(TimeToolTest, TimeAgoUsesLanguageTexts) {
  setLanguageLookup([](std::string_view id) -> std::string {
    if (id == "time_now") return "just now";
    if (id == "minute_ago") return "{0} min ago";
    if (id == "hour_ago") return "{0} h ago";
    return "{0} days ago";
  });
  // Units are cut, not rounded: 3599 s is 59 full minutes.
  EXPECT_EQ(TimeTool::FormatTime(59), "just now");
  EXPECT_EQ(TimeTool::FormatTime(60), "1 min ago");
  EXPECT_EQ(TimeTool::FormatTime(3599), "59 min ago");
  EXPECT_EQ(TimeTool::FormatTime(7200), "2 h ago");
  EXPECT_EQ(TimeTool::FormatTime(3 * 86400 + 5), "3 days ago");
  // Removes the lookup, after which the text's id itself is returned.
  setLanguageLookup(nullptr);
  EXPECT_EQ(TimeTool::FormatTime(10), "time_now");
}

TEST(TimeToolTest, CalendarConversions) {
  DateTime t = TimeTool::StampToDateTime(1714566600);  // 2024-05-01 12:30:00
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 5);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.dayOfWeek, 3);  // a Wednesday
  EXPECT_EQ(TimeTool::TimeFormatRecoredRank(1714566600), "01/05/2024 12:30");
  EXPECT_EQ(TimeTool::GetDayStartStamp(1714566600), 1714521600);
  // Before 1970 the day is found by rounding down: -1 belongs to the day that starts at -86400,
  // where a plain truncating division would give 0.
  EXPECT_EQ(TimeTool::GetDayStartStamp(-1), -86400);

  EXPECT_EQ(TimeTool::ParseTimeString("2024-05-01 12:30:00"), 1714566600);
  EXPECT_EQ(TimeTool::ParseTimeString("2024-05-01T12:30"), 1714566600);
  // This slashed form is read month first, unlike the day-first output of TimeFormatRecoredRank
  // above.
  EXPECT_EQ(TimeTool::ParseTimeString("5/1/2024 12:30:00 PM"), 1714566600);
  EXPECT_EQ(TimeTool::ParseTimeString("2024/05/01"), 1714521600);
  // A day that the month lacks is rejected, not carried over into March.
  EXPECT_EQ(TimeTool::ParseTimeString("2024-02-30"), std::nullopt);
  EXPECT_EQ(TimeTool::ParseTimeString("yesterday"), std::nullopt);
  EXPECT_EQ(TimeTool::ParseTimeString(""), std::nullopt);

  EXPECT_EQ(TimeTool::FormatDateTime(t, "yyyy-MM-dd HH:mm:ss"), "2024-05-01 12:30:00");
  // A lone d is the short date pattern, while d inside a longer format is the day number. Quoted
  // text is copied as it stands.
  EXPECT_EQ(TimeTool::FormatDateTime(t, "d"), "5/1/2024");
  EXPECT_EQ(TimeTool::FormatDateTime(t, "ddd, MMM d 'at' h:mm tt"), "Wed, May 1 at 12:30 PM");
}

TEST(TimeToolTest, ClockReadingsFollowTheLocalOffset) {
  const char* oldTz = std::getenv("TZ");
  // Copied because setenv may change or free the storage that getenv pointed to.
  std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC-3", 1);  // POSIX sign: three hours east of UTC
  tzset();
  TimeTool::SetClock(
      [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714566600500)); });
  EXPECT_EQ(TimeTool::GetTimestampUTC(), 1714566600);  // a half second goes to the even second
  EXPECT_EQ(TimeTool::GetTimestamp(), 1714566600 + 3 * 3600);
  EXPECT_EQ(TimeTool::GetTimestampMilliSeconds(), 1714566600500 + 3 * 3600 * 1000LL);
  EXPECT_EQ(TimeTool::GetLocalTime("1714566600", "HH:mm"), "15:30");
  EXPECT_EQ(TimeTool::GetLocalTime("1714566600", ""), "5/1/2024");
  EXPECT_EQ(TimeTool::GetLocalTime("", "HH:mm"), "");
  EXPECT_EQ(TimeTool::GetLocalTime("soon", "HH:mm"), "");
  // 601.5 s goes up to 602 while 600.5 s above went down to 600, so the two clocks together tell
  // half-to-even from plain half-up and from cutting.
  TimeTool::SetClock(
      [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714566601500)); });
  EXPECT_EQ(TimeTool::GetTimestampUTC(), 1714566602);
  TimeTool::SetClock(nullptr);
  // An unset TZ and an empty one can mean different zones, so the variable is removed if it was
  // not there before.
  if (oldTz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace bingo::foundation
