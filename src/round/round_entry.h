#pragma once

#include <string>

namespace bingo::round {

// The six entry strings of a round, as the scripts hand them to the round entry call.
struct RoundEntry {
  std::string gameCfg, queue, chessboard, skill, memory_skill, room_extra_cfg;
};

}  // namespace bingo::round
