/*
 * Supplies what RoundSettlement takes from outside: the rooms, a dealer that turns a seed into a
 * round's entry strings, and a verifier that runs a round through the replay engine. The dealer
 * holds its own copy of the sample tuning and builds a new generator per call, so no round depends
 * on an earlier one.
 */
#include "tools/devserver/round_dealing.h"

#include <simdjson.h>

#include <random>

#include "replay/replay_input.h"
#include "replay/round_replayer.h"
#include "tools/replay/sample_batch.h"

namespace bingo::devserver {

using nlohmann::json;

std::vector<Room> ReadRooms(const std::string& text) {
  std::vector<Room> rooms;
  json list = json::parse(text, nullptr, false);
  if (list.is_array()) {
    for (const json& r : list) {
      // A negative cost is skipped too, since Deal subtracts the cost and would pay the player for
      // entering.
      if (!r.is_object() || !r.contains("room") || !r["room"].is_number_integer() || !r.contains("cost") ||
          !r["cost"].is_number_integer() || r["cost"].get<long long>() < 0)
        continue;
      rooms.push_back({r["room"].get<int>(), r.value("name", "Room"), r["cost"].get<long long>(),
                       r.value("room_extra_cfg", "")});
    }
  }
  if (rooms.empty()) rooms = {{1, "Normal room", 100, "{\"type\":1}"}, {2, "Speed room", 200, "{\"type\":3}"}};
  return rooms;
}

RoundSettlement::DealEntry SampleDealer() {
  return [cfg = tools::SampleGameCfg()](std::uint64_t seed, const Room&) {
    // Folds both halves of the seed into the 32 bits the generator takes, so the high half counts
    // too: 0x100000002 seeds it with 2 ^ 1 = 3.
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    round::RoundEntry e = tools::DealSampleEntry(cfg, random);
    return json{{"gameCfg", e.gameCfg}, {"queue", e.queue},       {"chessboard", e.chessboard},
                {"skill", e.skill},     {"memory_skill", e.memory_skill}};
  };
}

// Each failed step becomes an "invalid" verdict with its reason, which Settle answers as not
// matched and unpaid. The round goes through text because the engine reads simdjson elements, not
// this library's values; root points into parser, which must outlive its use.
SettleVerdict VerifyWithReplay(const json& input) {
  const std::string text = input.dump();
  if (text.size() > replay::kMaxRoundBytes) return {"invalid", "the round is too long", nullptr};
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text).get(root)) return {"invalid", "the round is not JSON", nullptr};
  replay::ReplayCase round;
  std::string error;
  if (!replay::ReadReplayCase(root, round, error)) return {"invalid", error, nullptr};
  replay::RoundReplayer replayer;
  json verdict = json::parse(replayer.Verify(round).ToJson(), nullptr, false);
  if (!verdict.is_object()) return {"invalid", "no verdict", nullptr};
  return {verdict.value("verdict", "invalid"), verdict.value("reason", ""), verdict.value("result", json())};
}

}  // namespace bingo::devserver
