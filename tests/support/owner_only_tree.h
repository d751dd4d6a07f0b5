#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bingo::testing {

// Every folder under root (root itself not included) that is not 0700 and every file that is
// not 0600, each with its mode: what breaks the client's owner-only rule.
inline std::vector<std::string> NotOwnerOnly(const std::filesystem::path& root) {
  std::vector<std::string> faults;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    struct stat st {};
    if (lstat(it->path().c_str(), &st) != 0) continue;
    const unsigned mode = st.st_mode & 0777;
    const unsigned wanted = S_ISDIR(st.st_mode) ? 0700u : 0600u;
    if (mode != wanted) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "%o", mode);
      faults.push_back(it->path().string() + " " + octal);
    }
  }
  return faults;
}

}  // namespace bingo::testing
