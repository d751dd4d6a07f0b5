#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "replay/replay_input.h"
#include "replay/round_replayer.h"
#include "tools/replay/sample_batch.h"

namespace {

// Full 90-second rounds with taps, claims and skills, each with its own ball order and skills.
const std::vector<bingo::replay::ReplayCase>& Rounds() {
  static const std::vector<bingo::replay::ReplayCase> rounds = bingo::tools::MakeSampleBatch(64, 20261223);
  return rounds;
}

void BM_VerifyRound(benchmark::State& state) {
  const auto& rounds = Rounds();
  bingo::replay::RoundReplayer replayer;
  std::size_t i = 0;
  std::size_t matched = 0;
  for (auto _ : state) {
    auto verdict = replayer.Verify(rounds[i++ % rounds.size()]);
    matched += verdict.kind == bingo::replay::ReplayVerdict::Kind::Match;
    benchmark::DoNotOptimize(verdict);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["matched"] =
      benchmark::Counter(static_cast<double>(matched) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VerifyRound);

// A forged round at the admitted bounds: a sample round's log filled up to the most records a
// round can have with bingo claims in time order (each one refused lines and logged, as the
// round does), its claimed result left as it was, so that no timing reproduces it. Without the
// inputs' steps the verifier searches the ticks its frames leave open until its work budget runs
// out; with them (the steps the replay itself took) it replays once.
bingo::replay::ReplayCase ForgedLongRound(bool withTicks) {
  bingo::replay::ReplayCase round = bingo::tools::MakeSampleBatch(1, 7).front();
  round.input_ticks.reset();
  std::vector<bingo::round::TimelineRecord> ops;
  const std::vector<bingo::round::TimelineRecord>& honest = round.operations;
  const int firstFrame = honest.front()[0] + 1;
  const int lastFrame = honest.back()[0] - 30;
  const std::size_t room = bingo::replay::kMaxRecords - honest.size();
  std::size_t next = 0;
  for (std::size_t k = 0; k < room; ++k) {
    const int frame =
        firstFrame + static_cast<int>(k * static_cast<std::size_t>(lastFrame - firstFrame) / room);
    while (next < honest.size() && honest[next][0] <= frame) ops.push_back(honest[next++]);
    ops.push_back({frame, 3, 0});
  }
  ops.insert(ops.end(), honest.begin() + static_cast<std::ptrdiff_t>(next), honest.end());
  round.operations = std::move(ops);
  if (withTicks) {
    bingo::replay::RoundReplayer replayer;
    replayer.Verify(round);
    round.input_ticks = replayer.Round().Timeline().InputTicks();
  }
  return round;
}

void BM_VerifyForgedLongRound(benchmark::State& state) {
  const bingo::replay::ReplayCase round = ForgedLongRound(state.range(0) != 0);
  bingo::replay::RoundReplayer replayer;
  std::size_t mismatched = 0;
  for (auto _ : state) {
    auto verdict = replayer.Verify(round);
    mismatched += verdict.kind != bingo::replay::ReplayVerdict::Kind::Match;
    benchmark::DoNotOptimize(verdict);
  }
  state.counters["records"] = static_cast<double>(round.operations.size());
  state.counters["replays"] = static_cast<double>(replayer.LastReplays());
  state.counters["refused"] =
      benchmark::Counter(static_cast<double>(mismatched) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VerifyForgedLongRound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
