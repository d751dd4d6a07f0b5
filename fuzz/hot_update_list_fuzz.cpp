// Feeds any bytes to the hot-update file list reader ("files.txt" as the server or the package
// gives it). Every entry it keeps must name a file strictly inside the data folder, carry a
// digest, appear once, and read back the same when written out again as a list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "host/hot_update_list.h"

namespace {

namespace fs = std::filesystem;
using bingo::host::FileList;
using bingo::host::HotUpdateList;

const fs::path kDataFolder = "/data/app/bingo";

// True when dataFolder / relative, taken lexically, names a file below dataFolder.
bool staysInside(const std::string& relative) {
  const fs::path joined = (kDataFolder / relative).lexically_normal();
  auto root = kDataFolder.begin();
  auto it = joined.begin();
  for (; root != kDataFolder.end(); ++root, ++it) {
    if (it == joined.end() || *it != *root) return false;
  }
  return it != joined.end() && joined.has_filename() && joined.filename() != ".";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lines = HotUpdateList::SplitLines(text);
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();  // a line holds no line end
  }
  const FileList list = HotUpdateList::Parse(lines);
  if (list.entries.size() + list.refused.size() > lines.size()) std::abort();

  std::set<std::string> seen;
  std::string written;
  for (const auto& entry : list.entries) {
    if (entry.digest.empty() || entry.digest != HotUpdateList::Trim(entry.digest)) std::abort();
    if (entry.relative != HotUpdateList::Trim(entry.path)) std::abort();
    if (!HotUpdateList::RefusePath(entry.relative).empty()) std::abort();
    if (!staysInside(entry.relative)) std::abort();
    if (!seen.insert(entry.relative).second) std::abort();
    written += entry.path + "|" + entry.digest + "\n";
  }

  // Written out and read again, the list is the same.
  const FileList again = HotUpdateList::Parse(HotUpdateList::SplitLines(written));
  if (again.entries.size() != list.entries.size() || !again.refused.empty()) std::abort();
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const auto& a = list.entries[i];
    const auto& b = again.entries[i];
    if (a.path != b.path || a.relative != b.relative || a.digest != b.digest) std::abort();
  }
  return 0;
}
