#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bingo::engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// The platform layer's own log lines go through one replaceable sink (standard error by
// default), so that the logging layer above can take them over.
void setLogSink(LogSink sink);
void resetLogSink();
// Writes one entry; its control characters (C0, DEL, C1) are written as escapes.
void logLine(LogLevel level, std::string_view text);
// Control characters as visible escapes: "\n", "\r", "\t", "\x1b", "\u0085" (C1, from UTF-8).
std::string escapeControlCharacters(std::string_view text);

std::string_view logLevelName(LogLevel level);

}  // namespace bingo::engine
