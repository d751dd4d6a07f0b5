#pragma once

#include <simdjson.h>

#include <string>
#include <string_view>
#include <vector>

#include "replay/round_replayer.h"

namespace bingo::replay {

// The most records a round can log: the screen takes at most two taps a second on each of the 24
// cells and one claim a second, for an hour on the clock and an hour of the last ball's countdown.
inline constexpr std::size_t kMaxRecords = (24 * 2 + 1) * 7200 + 1000;
// The longest text of a recorded round: its records at their longest, and room for the rest.
inline constexpr std::size_t kMaxRoundBytes = kMaxRecords * 40 + (1 << 20);

// Reads one recorded round from its JSON object. False with the reason when a member that the
// replay needs is missing or of the wrong kind; members it does not know are ignored. With
// operationsRead, out.operations already holds the records (see ReadOperationsText) and the
// object's operations member is only checked to be an array.
bool ReadReplayCase(simdjson::dom::element round, ReplayCase& out, std::string& error,
                    bool operationsRead = false);

// Where the operations member's value lies in a round object's text: [begin, end).
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
// Reads the records of the object's one operations member straight from its text, which is most
// of a round's text and so is not worth a document tree. False (out left unspecified) unless the
// object plainly holds one such member of whole-number triples within kMaxRecords: then the
// object is to be read whole, which reports whatever is wrong with it.
bool ReadOperationsText(std::string_view object, std::vector<round::TimelineRecord>& out, TextSpan& span);

}  // namespace bingo::replay

namespace bingo::replay {

// The JSON object of a recorded round, as ReadReplayCase reads it back.
std::string ReplayCaseToJson(const ReplayCase& round);

}  // namespace bingo::replay
