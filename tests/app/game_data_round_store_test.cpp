#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "app/client_data.h"
#include "app/game_data_round_store.h"
#include "app/round_entry_file.h"
#include "app/screen_round.h"
#include "data/constants_tool.h"
#include "data/game_data.h"
#include "data/local_data_tool.h"
#include "round/bingo_manager.h"
#include "tests/data/player_data_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "round/round_entry.h"

namespace bingo::app {
namespace {

using data::ConstantsTool;
using data::GameData;
using data::LocalDataTool;

class PlayerData : public data::testing::PlayerDataTest {};

TEST_F(PlayerData, TheRoundReadsAndWritesThePlayerDataThroughItsStore) {
  GameDataRoundStore store;
  GameData::SetUserID("42");
  EXPECT_FALSE(store.DebugDaubAlwaysPerfect());
  plain.setString("gffpz_unbrcg42", "true");
  EXPECT_EQ(store.DebugDaubAlwaysPerfect(), ConstantsTool::IsDebuger);
  GameData::SetVersionCode(52);
  EXPECT_EQ(store.VersionCode(), "52");
  store.SaveGameCache("{\"score\":{}}");
  EXPECT_EQ(GameData::BingoGameCache(), "{\"score\":{}}");
}

TEST_F(PlayerData, AKilledRoundLeavesItsLastCompleteResultCache) {
  // A child plays a round writing the cache after every score change and is killed mid-round;
  // what the parent then reads is one whole record.
  auto entry = [] {
    std::vector<int> card, queue;
    for (int c = 0; c < 25; ++c) card.push_back(c / 5 * 15 + c % 5 + 1);
    for (int n = 1; n <= 75; ++n) queue.push_back(n);
    return round::RoundEntry{
        R"({"choose_config":{"add_score":[2,10,6,3,6],"skill_config":[{"type":1,"config":[{"upgrade":0,"effect":1.5,"time":8}]}],"bingo_score":500}})",
        round::BingoDataManger::IntArrToParamString(queue),
        round::BingoDataManger::IntArrToParamString(card),
        round::BingoDataManger::IntArrToParamString({1}),
        "",
        ""};
  }();
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto child = bingo::testing::ForkUntilReady([&](int ready) {
      engine::SqlitePreferences childPlain(dir / "prefs.db");
      LocalDataTool::Bind(&childPlain, nullptr);
      GameDataRoundStore store;
      round::BingoManager m(round::RoundPorts{.store = &store});
      m.InitGame(entry.gameCfg, entry.queue, entry.chessboard, entry.skill, entry.memory_skill, "");
      char c = 'y';
      for (int t = 0; !m.ResultsDelivered(); ++t) {
        if (t == 200) (void)!write(ready, &c, 1);  // the parent may kill from here on
        for (int cell = 0; cell < 25; ++cell) {
          if (m.Spawner().GetNumberAge(m.Grid().Cells()[static_cast<std::size_t>(cell)].currentNumber) > 0.3f)
            m.TapCell(cell);
        }
        m.tick(1.0f / 30.0f);
      }
    });
    ASSERT_GT(child.pid, 0);
    usleep(static_cast<useconds_t>(200 + attempt * 700));
    bingo::testing::KillChild(child.pid);
    engine::SqlitePreferences reread(dir / "prefs.db");
    std::string cache = reread.getString("str_gamedata_bingo_game_cache");
    auto record = nlohmann::json::parse(cache, nullptr, false);
    ASSERT_TRUE(record.is_object()) << cache;
    EXPECT_TRUE(record["grid"].is_null());
    EXPECT_TRUE(record["score"]["total"].is_number_integer());
  }
}

// The round screen keeps the cache in the player data while the round runs: after any frame it is
// the round's score and log so far, and at the end the whole record but the card.
TEST_F(PlayerData, TheRoundScreenKeepsTheResultCacheDuringPlay) {
  engine::ui::Screen::setSize(1080, 1920);
  std::string error;
  auto entry =
      ReadRoundEntryFile(std::filesystem::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json", error);
  ASSERT_TRUE(entry) << error;
  ScreenRound r(ScreenRound::Options{BINGO_CONTENT_DIR, dir.path(), true});
  ASSERT_TRUE(r.Start(*entry, error)) << error;
  r.Frame(1.0f / 60);
  auto cache = nlohmann::json::parse(GameData::BingoGameCache(), nullptr, false);
  ASSERT_TRUE(cache.is_object()) << "the cache is written when the round is set up";
  EXPECT_EQ(cache["score"]["total"], 0);
  EXPECT_TRUE(cache["operations"]["replay"].empty());
  bool midRoundChecked = false;
  for (int f = 0; f < 100000 && !r.Finished(); ++f) {
    r.Frame(1.0f / 60);
    if (!midRoundChecked && r.round().Score().TotalScore() > 0 &&
        r.round().MainStatus() == round::BingoGameStatus::Playing) {
      midRoundChecked = true;
      cache = nlohmann::json::parse(GameData::BingoGameCache(), nullptr, false);
      // Written at the score change: that score with the time bonus as of now, and the log up to
      // the change (the records of the same tap that follow it come with the next write).
      EXPECT_EQ(cache["score"]["total"].get<int>() - cache["score"]["time_score"].get<int>(),
                r.round().Score().TotalScore());
      const auto& log = r.round().Timeline().WriteData();
      ASSERT_GT(cache["operations"]["replay"].size(), 0u);
      ASSERT_LE(cache["operations"]["replay"].size(), log.size());
      for (std::size_t i = 0; i < cache["operations"]["replay"].size(); ++i) {
        const auto& rec = cache["operations"]["replay"][i];
        EXPECT_EQ(rec, nlohmann::json(log[i])) << i;
      }
      EXPECT_TRUE(cache["grid"].is_null());
    }
  }
  ASSERT_TRUE(r.Finished());
  EXPECT_TRUE(midRoundChecked);
  cache = nlohmann::json::parse(GameData::BingoGameCache(), nullptr, false);
  auto full = nlohmann::json::parse(r.round().ResultJson());
  full["grid"] = nullptr;
  EXPECT_EQ(cache, full);
}

// Played headlessly, the client keeps the cache too: the next start finds the finished round's.
TEST(HeadlessRoundCache, TheHeadlessRoundLeavesItsCacheInThePlayerData) {
  bingo::testing::TempDir home;
  auto run = bingo::testing::RunProgram(BINGO_CLIENT_EXE, {"--home", home.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ClientData data(home / "data");
  auto cache = nlohmann::json::parse(GameData::BingoGameCache(), nullptr, false);
  ASSERT_TRUE(cache.is_object());
  const std::string total = "total " + std::to_string(cache["score"]["total"].get<int>()) + "\n";
  EXPECT_NE(run.output.find(total), std::string::npos) << run.output;
  EXPECT_GT(cache["operations"]["replay"].size(), 20u);
  EXPECT_EQ(cache["operations"]["version"], ConstantsTool::GetVersionCode());
}

}  // namespace
}  // namespace bingo::app
