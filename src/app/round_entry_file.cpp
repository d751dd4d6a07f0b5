/*
 * Turns a round file into the entry strings a round starts from, or into a one-line reason why it
 * cannot. The file's type and size are checked before it is read, then the JSON shape, then each
 * field, and the first failure ends the work.
 */
#include "app/round_entry_file.h"

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "foundation/json_tool.h"

namespace bingo::app {

namespace fs = std::filesystem;

namespace {

// Round files are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxRoundFileBytes = 16u << 20;

std::optional<std::string> readSmallFile(const fs::path& file, std::string& error) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot read " + file.string() + ": no such file";
    return std::nullopt;
  }
  // Besides folders this turns away pipes and devices, where reading could block or never end.
  if (!fs::is_regular_file(status)) {
    error = "cannot read " + file.string() + ": not a regular file";
    return std::nullopt;
  }
  std::uintmax_t size = fs::file_size(file, ec);
  // The limit is 16 MiB, or 16777216 bytes, and a file of exactly that size still passes. If the
  // size cannot be told, the check is skipped and the open below decides.
  if (!ec && size > kMaxRoundFileBytes) {
    error = file.string() + " is too large for a round file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string() + ": " + std::generic_category().message(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return std::move(text).str();
}

}  // namespace

std::optional<round::RoundEntry> ReadRoundEntryFile(const fs::path& file, std::string& error) {
  std::optional<std::string> text = readSmallFile(file, error);
  if (!text) return std::nullopt;
  std::optional<nlohmann::json> parsed = foundation::JsonTool::Parse(*text);
  if (!parsed || !parsed->is_object()) {
    error = file.string() + " is not a JSON object";
    return std::nullopt;
  }
  const nlohmann::json& json = *parsed;
  round::RoundEntry entry;
  // Pairs each JSON key with the member it fills. The order decides which missing key is reported
  // first.
  const std::pair<const char*, std::string*> fields[] = {
      {"gameCfg", &entry.gameCfg},           {"queue", &entry.queue},
      {"chessboard", &entry.chessboard},     {"skill", &entry.skill},
      {"memory_skill", &entry.memory_skill}, {"room_extra_cfg", &entry.room_extra_cfg}};
  for (const auto& [key, target] : fields) {
    auto it = json.find(key);
    // A value of another type, such as an object in place of its text, counts as missing. For
    // room_extra_cfg that is no error: the member keeps its initial value.
    if (it != json.end() && it->is_string()) {
      *target = it->get<std::string>();
    } else if (std::string_view(key) != "room_extra_cfg") {
      error = file.string() + ": missing " + key;
      return std::nullopt;
    }
  }
  return entry;
}

}  // namespace bingo::app
