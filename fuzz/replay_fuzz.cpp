// Feeds any bytes to the replay verifier as a recorded round: it may refuse the round, but it
// never crashes, reads out of range or runs without end.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "replay/replay_input.h"
#include "replay/round_replayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bingo::replay::RoundReplayer* replayer = [] {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    return new bingo::replay::RoundReplayer();
  }();
  static simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (parser.parse(reinterpret_cast<const char*>(data), size).get(doc)) return 0;
  bingo::replay::ReplayCase round;
  std::string error;
  if (!bingo::replay::ReadReplayCase(doc, round, error)) return 0;
  bingo::replay::ReplayVerdict verdict = replayer->Verify(round);
  std::string out = verdict.ToJson();
  return out.empty() ? 1 : 0;
}
