#pragma once

#include <cstdint>
#include <vector>

#include "tools/replay/round_replayer.h"

namespace bingo::tools {

// Recorded rounds for benchmarks and demonstrations: full 90-second rounds played by the sample
// player at 30 frames a second, with shuffled ball orders and skill lists (all sharing one game
// configuration, as the rounds of one tuning do).
std::vector<ReplayCase> MakeSampleBatch(std::size_t count, std::uint32_t seed);

}  // namespace bingo::tools
