#pragma once

#include <filesystem>
#include <string>

#include "replay/round_replayer.h"

namespace bingo::app {

// Writes a played round under the data folder's "rounds/" in the replay verifier's input form:
// a new file per round, written to a temporary file, flushed and renamed. Gives the file, or an
// empty path with the reason.
std::filesystem::path WriteRoundRecord(const std::filesystem::path& dataDir, const replay::ReplayCase& round,
                                       std::string& error);

}  // namespace bingo::app
