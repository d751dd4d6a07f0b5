#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bingo::foundation {

// Where the engine's log lines go: standard error (the default), a file (appended, one line per
// entry), or an in-memory capture for tests. One at a time; choosing one replaces the other.
class LogOutput {
 public:
  static void toStandardError();
  static bool toFile(const std::filesystem::path& file);
  static void startCapture();
  // The captured lines, as "[level] text".
  static std::vector<std::string> captured();
};

}  // namespace bingo::foundation
