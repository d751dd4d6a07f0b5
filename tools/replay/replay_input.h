#pragma once

#include <simdjson.h>

#include <string>

#include "tools/replay/round_replayer.h"

namespace bingo::tools {

// The most records a round can log: the screen takes at most two taps a second on each of the 24
// cells and one claim a second, for an hour on the clock and an hour of the last ball's countdown.
inline constexpr std::size_t kMaxRecords = (24 * 2 + 1) * 7200 + 1000;
// The longest text of a recorded round: its records at their longest, and room for the rest.
inline constexpr std::size_t kMaxRoundBytes = kMaxRecords * 40 + (1 << 20);

// Reads one recorded round from its JSON object. False with the reason when a member that the
// replay needs is missing or of the wrong kind; members it does not know are ignored.
bool ReadReplayCase(simdjson::dom::element round, ReplayCase& out, std::string& error);

}  // namespace bingo::tools

namespace bingo::tools {

// The JSON object of a recorded round, as ReadReplayCase reads it back.
std::string ReplayCaseToJson(const ReplayCase& round);

}  // namespace bingo::tools
