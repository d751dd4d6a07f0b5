/*
 * Chooses the data and cache folders from an override or the environment, then creates them on
 * request. resolve only works out the paths; ensure makes the folders.
 */
#include "engine/paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/log.h"
#include "engine/owner_only_files.h"

namespace bingo::engine {

namespace fs = std::filesystem;

namespace {

// An empty value counts as unset.
std::optional<fs::path> envPath(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  fs::path p(v);
  if (!p.is_absolute()) return std::nullopt;  // XDG: relative values are to be ignored
  return p;
}

}  // namespace

AppPaths AppPaths::resolve(const std::optional<std::string>& homeOverride) {
  std::optional<fs::path> home;
  if (homeOverride && !homeOverride->empty()) {
    std::error_code ec;
    home = fs::absolute(*homeOverride, ec);
    // If it cannot be made absolute, the path is used as given.
    if (ec) home = fs::path(*homeOverride);
  } else if (auto h = envPath(kHomeVariable)) {
    home = h;
  }
  // An override or the home variable outranks the XDG ones. Without either, HOME=/h alone gives
  // /h/.local/share/bingo-client for data.
  if (home) return {*home / "data", *home / "cache"};

  fs::path userHome = envPath("HOME").value_or(fs::temp_directory_path());
  fs::path data = envPath("XDG_DATA_HOME").value_or(userHome / ".local" / "share");
  fs::path cache = envPath("XDG_CACHE_HOME").value_or(userHome / ".cache");
  return {data / "bingo-client", cache / "bingo-client"};
}

bool AppPaths::ensure() const {
  // Stops at the first failure, so the cache folder is not tried when the data folder fails.
  for (const fs::path& dir : {dataDir, cacheDir}) {
    if (std::error_code ec = makeOwnerOnlyFolders(dir)) {
      logLine(LogLevel::Error, "cannot make folder " + dir.string() + ": " + ec.message());
      return false;
    }
  }
  return true;
}

}  // namespace bingo::engine
