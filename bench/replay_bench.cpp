#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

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

}  // namespace
