/*
 * Deals sample rounds from a seed and has the sample player turn each into a ReplayCase. A
 * SampleBatch draws every deal from one random engine, so a round depends on the seed and on how
 * many were dealt before it.
 */
#include "tools/replay/sample_batch.h"

#include <algorithm>
#include <string>

#include "foundation/game_tool.h"
#include "replay/sample_player.h"

namespace bingo::tools {

namespace {

// effects is read one character per level, so "123" gives 1, 2 and 3 at upgrades 0, 30 and 60, and
// it needs three digits. times and pauses go in whole: "10" is ten.
std::string levels(const char* effects, const char* times, const char* pauses) {
  return std::string("[{\"upgrade\":0,\"effect\":") + effects[0] + ",\"time\":" + times +
         ",\"pause\":" + pauses + "},{\"upgrade\":30,\"effect\":" + effects[1] + ",\"time\":" + times +
         ",\"pause\":" + pauses + "},{\"upgrade\":60,\"effect\":" + effects[2] + ",\"time\":" + times +
         ",\"pause\":" + pauses + "}]";
}

}  // namespace

namespace {

std::seed_seq::result_type half(std::uint64_t v, int shift) {
  return static_cast<std::seed_seq::result_type>((v >> shift) & 0xffffffffu);
}

std::mt19937 engineOf(std::uint64_t seed) {
  std::seed_seq sequence{half(seed, 0), half(seed, 32)};  // all 64 bits of the seed count
  return std::mt19937(sequence);
}

}  // namespace

std::vector<int> ShuffledCard(std::mt19937& random) {
  std::vector<int> card;
  for (int column = 0; column < 5; ++column) {
    std::vector<int> pool;
    // Column 2 draws its five from 31 to 45. The ranges don't overlap, so no number comes twice on
    // a card.
    for (int n = column * 15 + 1; n <= column * 15 + 15; ++n) pool.push_back(n);
    std::shuffle(pool.begin(), pool.end(), random);
    card.insert(card.end(), pool.begin(), pool.begin() + 5);
  }
  return card;
}

std::string SampleGameCfg() {
  return "{\"choose_config\":{\"id\":3,\"add_score\":[2,10,6,3,6],\"skill_config\":["
          "{\"type\":1,\"config\":" +
          levels("123", "8", "0") +
          "},"
          "{\"type\":2,\"config\":" +
          levels("123", "0", "10") +
          "},"
          "{\"type\":3,\"config\":" +
          levels("122", "0", "10") +
          "},"
          "{\"type\":4,\"config\":" +
          levels("222", "8", "0") +
          "},"
          "{\"type\":5,\"config\":" +
          levels("555", "0", "0") + "}],\"bingo_score\":1200},\"all_configs\":[3]}";
}

round::RoundEntry DealSampleEntry(const std::string& gameCfg, std::mt19937& random) {
  // A card, and a ball order that brings most of its numbers early.
  std::vector<int> card = ShuffledCard(random);
  std::vector<int> queue(card);
  // Drops the middle one of the 25 cells, leaving 24; its number comes back with the rest in the
  // loop below.
  queue.erase(queue.begin() + 12);
  std::shuffle(queue.begin(), queue.end(), random);
  for (int n = 1; n <= 75; ++n) {
    if (std::find(queue.begin(), queue.end(), n) == queue.end()) queue.push_back(n);
  }
  // The first 20 balls stay card numbers. The other 4 are mixed among the 51 added, and the queue
  // holds each of 1 to 75 once.
  std::shuffle(queue.begin() + 20, queue.end(), random);
  std::vector<int> skills = {1, 2, 3, 4, 5};
  std::shuffle(skills.begin(), skills.end(), random);
  std::vector<int> memory(card.begin(), card.begin() + 10);
  return {gameCfg,
          round::BingoDataManger::IntArrToParamString(queue),
          round::BingoDataManger::IntArrToParamString(card),
          round::BingoDataManger::IntArrToParamString(skills),
          round::BingoDataManger::IntArrToParamString(memory),
          ""};
}

SampleBatch::SampleBatch(std::uint64_t seed) : gameCfg_(SampleGameCfg()), random_(engineOf(seed)) {}

bool SampleBatch::Next(replay::ReplayCase& out, std::string& error) {
  // Counts failed rounds as well, so the tap delay below keeps its cycle: 0.4 to 0.8 s over five
  // rounds, then 0.4 again.
  const std::size_t i = played_++;
  round::RoundEntry entry = DealSampleEntry(gameCfg_, random_);
  replay::SamplePlayer::Options options;
  options.frameTime = 1.0f / 30.0f;  // as the client runs its rounds
  options.daubAfter = 0.4f + 0.1f * static_cast<float>(i % 5);
  // Emptied first because an empty error is what marks success.
  error.clear();
  out = replay::SamplePlayer::Play(entry, options, error);
  return error.empty();
}

std::vector<replay::ReplayCase> MakeSampleBatch(std::size_t count, std::uint64_t seed) {
  SampleBatch batch(seed);
  std::vector<replay::ReplayCase> out;
  replay::ReplayCase c;
  std::string error;
  for (std::size_t i = 0; i < count; ++i) {
    // Rounds that fail are left out, so the result can be shorter than count.
    if (batch.Next(c, error)) out.push_back(std::move(c));
  }
  return out;
}

}  // namespace bingo::tools
