// bingo-client: until the screens exist, the client's main job is the round engine's: it plays
// a shipped sample round headlessly and has the replay verifier check the result.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_line.h"
#include "engine/paths.h"
#include "engine/sqlite_preferences.h"
#include "tools/replay/round_replayer.h"
#include "tools/replay/sample_player.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: bingo-client [--home DIR] [--round FILE]\n"
    "  Plays a bingo round headlessly with the sample player (daubs each number shortly after its\n"
    "  ball, claims lines, uses skills) and verifies the result with the replay verifier.\n"
    "  --home DIR    keep data and cache under DIR (default: $BINGO_HOME, else the XDG folders)\n"
    "  --round FILE  the round's six entry strings as a JSON object (default: the shipped sample)\n";

const char* endName(int type) {
  switch (type) {
    case 1:
      return "player exit";
    case 2:
      return "time over";
    case 3:
      return "full house";
    case 4:
      return "no balls left";
    default:
      return "?";
  }
}

int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-client: %s\n", reason.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = bingo::engine::parseCommonOptions(argc, argv);
  if (!options.error.empty()) return fail(options.error);
  fs::path roundFile = fs::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json";
  for (std::size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& arg = options.rest[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("cannot write the output");
    }
    if (arg == "--round" && i + 1 < options.rest.size()) {
      roundFile = options.rest[++i];
      continue;
    }
    return fail("unknown argument '" + arg + "' (see --help)");
  }

  auto paths = bingo::engine::AppPaths::resolve(options.home);
  if (!paths.ensure()) return 1;
  bingo::engine::SqlitePreferences prefs(paths.dataDir / "preferences.db");
  int rounds = prefs.getInt("app_sample_rounds_played", 0) + 1;
  prefs.setInt("app_sample_rounds_played", rounds);

  std::ifstream in(roundFile);
  if (!in) return fail("cannot read " + roundFile.string());
  nlohmann::json entryJson = nlohmann::json::parse(in, nullptr, false);
  if (!entryJson.is_object()) return fail(roundFile.string() + " is not a JSON object");
  bingo::tools::RoundEntry entry;
  const std::pair<const char*, std::string*> fields[] = {
      {"gameCfg", &entry.gameCfg},           {"queue", &entry.queue},
      {"chessboard", &entry.chessboard},     {"skill", &entry.skill},
      {"memory_skill", &entry.memory_skill}, {"room_extra_cfg", &entry.room_extra_cfg}};
  for (const auto& [key, target] : fields) {
    auto it = entryJson.find(key);
    if (it != entryJson.end() && it->is_string()) {
      *target = it->get<std::string>();
    } else if (std::string(key) != "room_extra_cfg") {
      return fail(roundFile.string() + ": missing " + key);
    }
  }

  std::printf("bingo-client: the screens are not built yet; playing %s headlessly (run %d, data in %s)\n",
              roundFile.filename().c_str(), rounds, paths.dataDir.c_str());
  bingo::tools::SamplePlayer::Options play;
  play.frameTime = 1.0f / 30.0f;
  std::string error;
  bingo::tools::ReplayCase recorded = bingo::tools::SamplePlayer::Play(entry, play, error);
  if (!error.empty()) return fail("the round cannot run: " + error);

  const auto& score = *recorded.claimed->score;
  std::printf("round over: %s, %zu actions logged\n", endName(recorded.claimed->events->room_close_type),
              recorded.operations.size());
  std::printf("score: daubs %d, lines %d, multi-line %d, multiplier %d, time %d, penalties %d, total %d\n",
              score.daub_score, score.bingo_score, score.multi_bingo_score, score.extra_score,
              score.time_score, score.penalties, score.total);

  bingo::tools::RoundReplayer replayer;
  bingo::tools::ReplayVerdict verdict = replayer.Verify(recorded);
  static constexpr const char* kVerdicts[] = {"match", "mismatch", "invalid"};
  std::printf("replay verifier: %s (%s)\n", kVerdicts[static_cast<int>(verdict.kind)],
              verdict.reason.c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("cannot write the output");
  return verdict.kind == bingo::tools::ReplayVerdict::Kind::Match ? 0 : 1;
}
