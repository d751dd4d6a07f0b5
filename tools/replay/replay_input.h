#pragma once

#include <simdjson.h>

#include <string>

#include "tools/replay/round_replayer.h"

namespace bingo::tools {

// Reads one recorded round from its JSON object. False with the reason when a member that the
// replay needs is missing or of the wrong kind; members it does not know are ignored.
bool ReadReplayCase(simdjson::dom::element round, ReplayCase& out, std::string& error);

}  // namespace bingo::tools

namespace bingo::tools {

// The JSON object of a recorded round, as ReadReplayCase reads it back.
std::string ReplayCaseToJson(const ReplayCase& round);

}  // namespace bingo::tools
