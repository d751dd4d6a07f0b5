#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "replay/round_replayer.h"
#include "round/round_entry.h"

namespace bingo::tools {

// Recorded rounds for benchmarks and demonstrations: full 90-second rounds played by the sample
// player at 30 frames a second, with shuffled ball orders and skill lists (all sharing one game
// configuration, as the rounds of one tuning do).
// A card of five numbers drawn from each column's fifteen, by cell index.
std::vector<int> ShuffledCard(std::mt19937& random);
// The one game configuration of the sample batch.
std::string SampleGameCfg();
// A round's six entry strings as the sample batch deals them (no room): a shuffled card, a ball
// order that brings most of its numbers early, the five skills in a shuffled order.
round::RoundEntry DealSampleEntry(const std::string& gameCfg, std::mt19937& random);

class SampleBatch {
 public:
  explicit SampleBatch(std::uint64_t seed);
  // The next recorded round; false (with the reason) when the player could not play it.
  bool Next(replay::ReplayCase& out, std::string& error);

 private:
  std::string gameCfg_;
  std::mt19937 random_;
  std::size_t played_ = 0;
};
std::vector<replay::ReplayCase> MakeSampleBatch(std::size_t count, std::uint64_t seed);

}  // namespace bingo::tools
