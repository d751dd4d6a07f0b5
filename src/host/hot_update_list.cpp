/*
 * Stateless helpers for file lists: ParseLine cuts a line into path and digest, RefusePath judges
 * a path before a caller joins it to a folder, and Stamp formats a time for download URLs.
 */
#include "host/hot_update_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace bingo::host {

std::string HotUpdateList::Trim(std::string_view text) {
  // The unsigned type matters, as isspace is undefined for negative values, which UTF-8 bytes can
  // be as plain char.
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && space(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

std::string HotUpdateList::RefusePath(std::string_view path) {
  if (path.empty() || path.back() == '/') return "no file name";
  if (path.front() == '/') return "absolute path";
  if (path.find('\\') != std::string_view::npos) return "backslash in path";
  if (path.find(':') != std::string_view::npos) return "drive letter or colon in path";
  if (std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return "control character in path";
  // Compares whole segments, so "a/../b" is refused while "a..b/c" passes.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return "\"..\" in path";
    start = end + 1;
  }
  return {};
}

// "a/b.lua| 12ab |77" gives the path "a/b.lua" and the digest "12ab". On false `out` is left
// unchanged.
bool HotUpdateList::ParseLine(std::string_view line, FileListEntry& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t bar = line.find('|');
  if (line.empty() || bar == std::string_view::npos) return false;
  out.path = std::string(line.substr(0, bar));
  std::string_view rest = line.substr(bar + 1);
  out.digest = Trim(rest.substr(0, rest.find('|')));
  return true;
}

std::string HotUpdateList::Stamp(const std::tm& local) {
  // Hours 0 and 12 both give 12; hour 13 is printed as "01".
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_min,
                local.tm_mday, hour12, local.tm_min, local.tm_sec);
  return text;
}

}  // namespace bingo::host
