/*
 * Hands each line to the installed sink, or to standard error while none is set; one mutex guards
 * both replacing the sink and using it.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace bingo::engine {
namespace {

// Built on first use, so static initialisers can log too.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

}  // namespace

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

void logLine(LogLevel level, std::string_view text) {
  std::lock_guard lock(sinkMutex());
  if (sink()) {
    // Runs under the lock, so a sink must not log or replace itself: the mutex is not recursive.
    sink()(level, text);
    return;
  }
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
               logLevelName(level).data(), static_cast<int>(text.size()), text.data());
}

}  // namespace bingo::engine
