#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bingo::engine {

// Where the client keeps its files. By default the XDG folders ($XDG_DATA_HOME or
// ~/.local/share, $XDG_CACHE_HOME or ~/.cache, each + "/bingo-client"). One folder given by
// the environment variable BINGO_HOME, or by an executable's "--home DIR" option (which wins),
// holds both as "data" and "cache", so that tests and tools never touch a user's folders.
struct AppPaths {
  static constexpr const char* kHomeVariable = "BINGO_HOME";
  static constexpr const char* kHomeOption = "--home";

  std::filesystem::path dataDir;
  std::filesystem::path cacheDir;

  // homeOverride: the value of --home when one was given.
  static AppPaths resolve(const std::optional<std::string>& homeOverride = std::nullopt);
  // Makes both folders (owner-only); false with a log line when one cannot be made.
  bool ensure() const;
};

}  // namespace bingo::engine
