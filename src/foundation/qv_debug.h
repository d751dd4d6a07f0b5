#pragma once

#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/log.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/q_string.h"

namespace bingo::foundation {

// The client's logging front. Lines start with ">>>>>" and usually a subject in full-width
// brackets ("【Request】"). LogConcat writes at once, debug builds only; the other two write in
// every build, queued to the main thread (the text is joined when the line is written).
class QVDebug {
 public:
  template <class... Args>
  static void LogConcat(const Args&... args) {
    if constexpr (engine::kDebugBuild) engine::logLine(engine::LogLevel::Info, QString::Concat(args...));
  }

  template <class... Args>
  static void LogAlwaysConcat(const Args&... args) {
    queue(engine::LogLevel::Info, {toFormatArg(args)...});
  }

  template <class... Args>
  static void LogErrorConcat(const Args&... args) {
    queue(engine::LogLevel::Error, {toFormatArg(args)...});
  }

 private:
  static void queue(engine::LogLevel level, std::vector<FormatArg> args) {
    BasicEventsDispatcher::executeAction(
        [level, args = std::move(args)] { engine::logLine(level, QString::ConcatArgs(args)); });
  }
};

}  // namespace bingo::foundation
