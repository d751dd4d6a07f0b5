#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "replay/sample_player.h"

namespace bingo::app {

// Reads a round's six entry strings from a JSON object file ("gameCfg", "queue", "chessboard",
// "skill", "memory_skill" and the optional "room_extra_cfg"). Gives none, with a one-line reason
// in error, for anything that is not such a file: missing, a folder, unreadable, not JSON.
std::optional<round::RoundEntry> ReadRoundEntryFile(const std::filesystem::path& file, std::string& error);

}  // namespace bingo::app
