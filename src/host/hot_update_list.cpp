#include "host/hot_update_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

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
  if (path.empty() || path.back() == '/' || path == "." || path.ends_with("/.")) return "no file name";
  if (path.front() == '/') return "absolute path";
  if (path.find('\\') != std::string_view::npos) return "backslash in path";
  if (path.find(':') != std::string_view::npos) return "drive letter or colon in path";
  if (std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return "control character in path";
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return "\"..\" in path";
    start = end + 1;
  }
  return {};
}

std::vector<std::string> HotUpdateList::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

FileList HotUpdateList::Parse(const std::vector<std::string>& lines) {
  FileList list;
  std::set<std::string, std::less<>> seen;
  for (std::string_view line : lines) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) continue;
    std::string_view rest = line.substr(bar + 1);
    FileListEntry entry{std::string(line.substr(0, bar)), Trim(line.substr(0, bar)),
                        Trim(rest.substr(0, rest.find('|')))};
    if (entry.digest.empty()) continue;
    if (std::string why = RefusePath(entry.relative); !why.empty()) {
      list.refused.push_back(entry.path + ": " + why);
      continue;
    }
    if (!seen.insert(entry.relative).second) continue;
    list.entries.push_back(std::move(entry));
  }
  return list;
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
