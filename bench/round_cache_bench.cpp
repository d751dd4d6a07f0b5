#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_data_round_store.h"
#include "data/local_data_tool.h"
#include "engine/sqlite_preferences.h"

namespace {

// One write of the result cache, as the round makes it after every score change: a record of a
// late round (about 1.3 KB) into the player data's store, durable before it returns.
void BM_SaveResultCache(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "bingo-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  {
    bingo::engine::SqlitePreferences plain(std::filesystem::path(folder) / "preferences.db");
    bingo::data::LocalDataTool::Bind(&plain, nullptr);
    bingo::app::GameDataRoundStore store;
    std::string record = R"({"score":{"daub_score":1950,"bingo_score":15600,"total":40492},"grid":null,)"
                         R"("operations":{"replay":[)";
    for (int i = 0; i < 90; ++i) record += "[" + std::to_string(i * 14) + ",1,29],";
    record += R"([1300,8,0]],"version":"48"},"achieve":{"events":{"room_close_type":1}}})";
    for (auto _ : state) store.SaveGameCache(record);
    bingo::data::LocalDataTool::Bind(nullptr, nullptr);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveResultCache)->Unit(benchmark::kMicrosecond);

}  // namespace
