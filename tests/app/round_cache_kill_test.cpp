// A client playing a round offscreen is killed outright at random points; the player data that
// the next start opens holds either no result cache (killed before the first save) or one whole
// cache of the killed round, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/client_data.h"
#include "app/round_entry_file.h"
#include "data/game_data.h"
#include "round/bingo_data_manger.h"
#include "tests/support/temp_dir.h"

namespace bingo::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts the client playing `roundFile` offscreen with the sample player, its output discarded.
pid_t startClient(const fs::path& home, const fs::path& roundFile) {
  const std::vector<std::string> args = {BINGO_CLIENT_EXE, "--home",          home.string(),
                                         "--autoplay",     "--screenshots",   (home / "shots").string(),
                                         "--round",        roundFile.string()};
  pid_t child = fork();
  if (child != 0) return child;
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// What the next start finds: the cache text, empty when there is none.
std::string cacheAfterRun(const fs::path& home) {
  ClientData data(home / "data");
  return data::GameData::BingoGameCache();
}

struct Reference {
  fs::path roundFile;
  nlohmann::json finalCache;  // the cache when the round has run to its end
  Clock::duration runTime{};
};

Reference playToTheEnd(const fs::path& home, const fs::path& roundFile) {
  Reference r{roundFile, {}, {}};
  const auto start = Clock::now();
  pid_t child = startClient(home, roundFile);
  int status = 0;
  waitpid(child, &status, 0);
  r.runTime = Clock::now() - start;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << roundFile;
  r.finalCache = nlohmann::json::parse(cacheAfterRun(home), nullptr, false);
  return r;
}

// A second round: the sample's card and settings with its balls called in the reverse order,
// so that the two rounds' logs differ from their first record on.
fs::path writeReversedRound(const fs::path& folder, const fs::path& sample) {
  std::string error;
  auto entry = ReadRoundEntryFile(sample, error);
  EXPECT_TRUE(entry) << error;
  std::vector<int> queue = *round::BingoDataManger::ParamStringToIntArr(entry->queue);
  std::reverse(queue.begin(), queue.end());
  const nlohmann::json file = {
      {"gameCfg", entry->gameCfg},           {"queue", round::BingoDataManger::IntArrToParamString(queue)},
      {"chessboard", entry->chessboard},     {"skill", entry->skill},
      {"memory_skill", entry->memory_skill}, {"room_extra_cfg", entry->room_extra_cfg}};
  const fs::path out = folder / "reversed_round.json";
  std::ofstream(out) << file.dump();
  return out;
}

// Checks that `cache` is a whole cache of the round whose finished cache is `full`: the same
// version, and a log that the finished round's log begins with. Gives whether it is the
// finished one.
bool expectCacheOfRound(const std::string& text, const nlohmann::json& full, const std::string& where) {
  const nlohmann::json cache = nlohmann::json::parse(text, nullptr, false);
  EXPECT_TRUE(cache.is_object()) << where << ": the cache does not parse: " << text;
  if (!cache.is_object()) return false;
  EXPECT_TRUE(cache["grid"].is_null()) << where;
  EXPECT_TRUE(cache["score"]["total"].is_number_integer()) << where;
  EXPECT_TRUE(cache["achieve"]["events"]["room_close_type"].is_number_integer()) << where;
  EXPECT_EQ(cache["operations"]["version"], full["operations"]["version"]) << where;
  const nlohmann::json& log = cache["operations"]["replay"];
  const nlohmann::json& fullLog = full["operations"]["replay"];
  EXPECT_TRUE(log.is_array()) << where;
  if (!log.is_array()) return false;
  EXPECT_LE(log.size(), fullLog.size()) << where;
  for (std::size_t i = 0; i < log.size() && i < fullLog.size(); ++i) {
    EXPECT_EQ(log[i], fullLog[i]) << where << ": record " << i << " is not the killed round's";
    if (log[i] != fullLog[i]) break;
  }
  return cache == full;
}

TEST(RoundCacheKillTest, AKilledRoundLeavesNoCacheOrAWholeOneOfItself) {
  constexpr int kKills = 20;
  testing::TempDir work;
  const fs::path sample = fs::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json";
  const std::vector<Reference> rounds = {
      playToTheEnd(work / "full-sample", sample),
      playToTheEnd(work / "full-reversed", writeReversedRound(work.path(), sample))};
  for (const Reference& r : rounds) {
    ASSERT_TRUE(r.finalCache.is_object()) << r.roundFile << ": a finished round leaves its cache";
    ASSERT_GT(r.finalCache["operations"]["replay"].size(), 20u) << r.roundFile;
  }
  ASSERT_NE(rounds[0].finalCache["operations"]["replay"][0], rounds[1].finalCache["operations"]["replay"][0]);

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  int none = 0, partial = 0, finished = 0;
  for (int k = 0; k < kKills; ++k) {
    const Reference& round = rounds[static_cast<std::size_t>(k % 2)];
    std::uniform_int_distribution<long long> at(
        0, std::chrono::duration_cast<std::chrono::microseconds>(round.runTime).count());
    const long long killAfter = at(random);
    const fs::path home = work / ("killed-" + std::to_string(k));
    pid_t child = startClient(home, round.roundFile);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfter));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    const std::string where = "kill " + std::to_string(k) + " after " + std::to_string(killAfter) +
                              " us (seed " + std::to_string(seed) + ")";
    const std::string cache = cacheAfterRun(home);
    if (cache.empty()) {
      ++none;
    } else if (expectCacheOfRound(cache, round.finalCache, where)) {
      ++finished;
    } else {
      ++partial;
    }
  }
  std::printf("kills: %d before the first save, %d mid-round, %d after the end (seed %u)\n", none, partial,
              finished, seed);
  EXPECT_GT(partial, 0) << "no kill landed in the middle of a round (seed " << seed << ")";
}

}  // namespace
}  // namespace bingo::app
