/*
 * Joins and formats text on top of textOf, formatValue and compositeFormat, and turns second
 * counts into clock texts. Format falls back to the source text when compositeFormat gives none,
 * so a caller gets a string either way. The clock texts split a count by division and remainder,
 * and their leading field is not wrapped: 3725 seconds read "62:05" as MS and "01:02:05" as HMS.
 */
#include "foundation/q_string.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "engine/log.h"

namespace bingo::foundation {

namespace {

// "at least two digits", as the {0:D2} of the clock texts.
std::string two(std::int64_t v) {
  return formatValue(v, "D2");
}

}  // namespace

// Prints the float's shortest digits and reads them back as a double; infinities and NaN skip the
// text and convert directly.
double realOfFloat(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

std::string QString::ConcatArgs(const std::vector<FormatArg>& args) {
  std::string out;
  for (const auto& a : args) out += textOf(a);
  return out;
}

std::string QString::Format(std::string_view src, const std::vector<FormatArg>& args) {
  if (auto out = compositeFormat(src, args)) return *out;
  engine::logLine(engine::LogLevel::Error, ">>>>>【QString】bad format text: " + std::string(src));
  return std::string(src);
}

std::string& QString::GetShareStringBuilder() {
  static std::mutex lock;
  static std::string buffer;
  std::lock_guard guard(lock);
  buffer.clear();
  return buffer;
}

std::string QString::TimeFormat_MS(std::int64_t dt) {
  return two(dt / 60) + ":" + two(dt % 60);
}

std::string QString::TimeFormat_HM(std::int64_t dt) {
  return two(dt / 3600) + ":" + two(dt % 3600 / 60);
}

std::string QString::TimeFormat_HMS(std::int64_t dt) {
  std::int64_t rest = dt % 3600;
  return two(dt / 3600) + ":" + two(rest / 60) + ":" + two(rest % 60);
}

std::string QString::TimeFormat_DHMS(std::int64_t dt) {
  std::int64_t rest = dt % 86400;
  return two(dt / 86400) + ":" + two(rest / 3600) + ":" + two(rest % 3600 / 60) + ":" + two(rest % 60);
}

}  // namespace bingo::foundation
