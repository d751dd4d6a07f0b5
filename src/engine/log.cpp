/*
 * Turns each log entry into one printable line and hands it to the installed sink, or to standard
 * error when there is none. logLine escapes control characters first, so a sink receives the
 * cleaned text. One mutex covers both replacing the sink and writing through it.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <mutex>

namespace bingo::engine {
namespace {

// Built on first use, so logging also works from the initialisers of other static objects.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

// In UTF-8 these characters are the byte c2 followed by 80 to 9f. The bounds check covers a c2
// that ends the text.
bool isC1Control(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

bool isC0Control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  static const char* hex = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (isC0Control(c)) {
      // The two hex digits are the byte's halves: 1b gives 1 and b.
      out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    } else if (isC1Control(text, i)) {
      const auto code = static_cast<unsigned char>(text[++i]);
      out += {'\\', 'u', '0', '0', hex[code >> 4], hex[code & 15]};
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void setLogSink(LogSink s) {
  std::lock_guard lock(sinkMutex());
  sink() = std::move(s);
}

void resetLogSink() {
  setLogSink(nullptr);
}

void logLine(LogLevel level, std::string_view raw) {
  // One entry is one line, and text from a server or a file cannot move the terminal's cursor or
  // forge another entry.
  const bool plain = std::none_of(raw.begin(), raw.end(), [](char c) {
    // A c2 byte also starts printable characters such as ©. Those take the slower path and come
    // out unchanged.
    return isC0Control(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) == 0xc2;
  });
  const std::string escaped = plain ? std::string() : escapeControlCharacters(raw);
  const std::string_view text = plain ? raw : std::string_view(escaped);
  // Held while the sink runs, so entries do not mix. A sink must not call logLine or setLogSink,
  // as this mutex cannot be locked twice by one thread.
  std::lock_guard lock(sinkMutex());
  if (sink()) {
    sink()(level, text);
    return;
  }
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
               logLevelName(level).data(), static_cast<int>(text.size()), text.data());
}

}  // namespace bingo::engine
