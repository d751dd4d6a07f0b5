#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace bingo::host {

// One entry of a hot-update file list: "relative/path|md5[|more fields]".
struct FileListEntry {
  std::string path;      // as listed: the download URL uses it unchanged
  std::string relative;  // trimmed: where the file goes in the data folder
  std::string digest;    // trimmed, never empty
};

// A file list as the copy step and the comparison both read it.
struct FileList {
  std::vector<FileListEntry> entries;  // in list order, each relative path once
  std::vector<std::string> refused;    // "path: reason" for every listed path that may not be used
};

// Reading the file lists ("files.txt") that come from the package or the server.
class HotUpdateList {
 public:
  // Lines at any line ending (LF, CRLF or a lone CR).
  static std::vector<std::string> SplitLines(std::string_view text);
  // Skips empty lines and lines without "|" or without a digest; refuses paths that may not name
  // a file inside the data folder; keeps the first of duplicate paths.
  static FileList Parse(const std::vector<std::string>& lines);
  // Empty when `path` may name a file inside the data folder, else why it may not: absolute,
  // "..", "\", a drive letter, control characters, or no file name (a last segment "." names
  // the folder).
  static std::string RefusePath(std::string_view path);
  // The cache-keeping stamp: year, minute, day, 12-hour hour, minute, second (both "mm" are the
  // minute, as the original date pattern gives it).
  static std::string Stamp(const std::tm& local);
  static std::string Trim(std::string_view text);
};

}  // namespace bingo::host
