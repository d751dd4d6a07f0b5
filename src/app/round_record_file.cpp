#include "app/round_record_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <unistd.h>

#include "replay/replay_input.h"

namespace bingo::app {

namespace fs = std::filesystem;

namespace {

std::string stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool writeAll(const fs::path& file, const std::string& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

fs::path WriteRoundRecord(const fs::path& dataDir, const replay::ReplayCase& round, std::string& error) {
  std::error_code ec;
  const fs::path folder = dataDir / "rounds";
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return {};
  }
  const std::string base = "round-" + stamp();
  fs::path target = folder / (base + ".json");
  for (int n = 2; fs::exists(target, ec); ++n) target = folder / (base + "-" + std::to_string(n) + ".json");
  const fs::path part = target.string() + ".part";
  if (!writeAll(part, replay::ReplayCaseToJson(round) + "\n")) {
    fs::remove(part, ec);
    error = "cannot write " + part.string();
    return {};
  }
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    error = "cannot rename " + part.string() + ": " + ec.message();
    return {};
  }
  return target;
}

}  // namespace bingo::app
