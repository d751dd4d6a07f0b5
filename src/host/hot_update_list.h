#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace bingo::host {

// One line of a hot-update file list: "relative/path|md5[|more fields]".
struct FileListEntry {
  std::string path;    // as listed (the download URL uses it unchanged)
  std::string digest;  // trimmed; empty when the line has none
};

// Reading the file lists ("files.txt") that come from the package or the server.
class HotUpdateList {
 public:
  // Empty when `path` may name a file inside the data folder, else why it may not: absolute,
  // "..", "\", a drive letter, control characters, or no file name.
  static std::string RefusePath(std::string_view path);
  // Splits at "|"; none for an empty line or one without "|".
  static bool ParseLine(std::string_view line, FileListEntry& out);
  // The cache-keeping stamp: year, minute, day, 12-hour hour, minute, second (both "mm" are the
  // minute, as the original date pattern gives it).
  static std::string Stamp(const std::tm& local);
  static std::string Trim(std::string_view text);
};

}  // namespace bingo::host
