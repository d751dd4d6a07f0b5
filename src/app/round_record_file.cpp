/*
 * Saves a finished round as JSON in the data folder's rounds directory and gives the path, or an
 * empty path with the reason in error.
 */
#include "app/round_record_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/durable_file.h"
#include "engine/owner_only_files.h"
#include "replay/replay_input.h"

namespace bingo::app {

namespace fs = std::filesystem;

namespace {

// UTC keeps names in time order across time zones and clock changes. The text takes 15 characters,
// as in 20240131-235959.
std::string stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

fs::path WriteRoundRecord(const fs::path& dataDir, const replay::ReplayCase& round, std::string& error) {
  std::error_code ec;
  const fs::path folder = dataDir / "rounds";
  if (std::error_code made = engine::makeOwnerOnlyFolders(folder)) {
    error = "cannot make " + folder.string() + ": " + made.message();
    return {};
  }
  const std::string base = "round-" + stamp();
  fs::path target = folder / (base + ".json");
  // A second round within the same second gets "-2", the next "-3", so an earlier record is not
  // overwritten.
  for (int n = 2; fs::exists(target, ec); ++n) target = folder / (base + "-" + std::to_string(n) + ".json");
  if (std::string why = engine::writeFileDurably(target, replay::ReplayCaseToJson(round) + "\n");
      !why.empty()) {
    error = why;
    return {};
  }
  return target;
}

}  // namespace bingo::app
