#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::foundation {

// A calendar date and time, without a time zone.
struct DateTime {
  std::int64_t year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int millisecond = 0;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
};

// Timestamps, day starts, countdowns and time-ago texts. "Local" timestamps are seconds from
// 1970-01-01 00:00 on the device's wall clock (Unix time plus the local offset).
class TimeTool {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // The source of "now" (the system clock unless replaced, e.g. by a test).
  static void SetClock(Clock clock);

  static std::int64_t GetTimestamp();
  static std::int64_t GetTimestampMilliSeconds();
  static std::int32_t GetTimestampInt();
  static std::int64_t GetTimestampUTC();
  static std::int64_t GetDayStartStamp(std::int64_t time);
  static std::optional<std::int64_t> ParseTimeString(std::string_view time);
  static DateTime StampToDateTime(std::int64_t stamp);
  static std::string TimeFormat2Power(std::int64_t dt);
  static std::string TimeFormatRecoredRank(std::int64_t stamp);
  static std::string FormatTime(std::int64_t time);
  static std::string FormatTimeRank(std::string_view format1, std::string_view format2, std::int64_t time);
  static std::string FormatTimeEvent(std::string_view format, std::int64_t time);
  static std::string FormatTimeEvent2(std::int64_t time);
  static std::string FormatTimeHour(std::string_view format, std::int64_t time);
  static std::string GetTime(std::string_view name, std::int64_t time);
  // time: decimal seconds since 1970 UTC; format: a date-time pattern ("yyyy-MM-dd HH:mm"),
  // empty for the short date. Empty text when time is empty or not a number.
  static std::string GetLocalTime(std::string_view time, std::string_view format);

  // Date-time patterns of the English culture ("d", "G", "yyyy/MM/dd HH:mm:ss", quoted literals).
  static std::string FormatDateTime(const DateTime& t, std::string_view pattern);
};

}  // namespace bingo::foundation
