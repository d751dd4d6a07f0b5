// bingo-client: plays a round on the round screen in the window, or headlessly with the sample
// player, and has the replay verifier check the result.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/client_host.h"
#include "app/desktop_front_end.h"
#include "app/game_data_round_store.h"
#include "app/headless_session.h"
#include "app/lua_probe.h"
#include "app/round_entry_file.h"
#include "app/round_window.h"
#include "data/game_data.h"
#include "engine/command_line.h"
#include "engine/paths.h"
#include "engine/sdl/desktop_window.h"
#include "replay/round_replayer.h"
#include "replay/sample_player.h"

namespace {

namespace fs = std::filesystem;

// The --window and --headless lines only point to those modes' own help, since main hands them
// over before it reads its own options. The other options here have to be kept in step with the
// loop in main.
constexpr const char* kUsage =
    "usage: bingo-client [--home DIR] [--round FILE] [--play [--autoplay]]\n"
    "       bingo-client --autoplay --screenshots DIR [--round FILE] [--home DIR]\n"
    "       bingo-client --lua FILE [--lua-path DIR] [--home DIR]\n"
    "       bingo-client --headless --server URL --exit-after STAGE [--home DIR]\n"
    "       bingo-client --window | --screenshot FILE.png   (see --window --help)\n"
    "  Plays a bingo round headlessly with the sample player (daubs each number shortly after its\n"
    "  ball, claims lines, uses skills) and verifies the result with the replay verifier.\n"
    "  --play        play the round in the window with the mouse (without a display: headlessly)\n"
    "  --autoplay    with --play: the sample player plays in the window\n"
    "  --tutorial    with --play: the tutorial first (it also comes first until done once)\n"
    "  --screenshots DIR  offscreen, the sample player plays; PNGs at the begin countdown,\n"
    "                mid-round, at a skill overlay and at the end\n"
    "  The played round is written under the data folder's rounds/ and verified.\n"
    "  --home DIR    keep data and cache under DIR (default: $BINGO_HOME, else the XDG folders)\n"
    "  --round FILE  the round's six entry strings as a JSON object (default: the shipped sample)\n"
    "  --lua FILE    probe mode: start the script host without a window or network, run FILE in\n"
    "                the client's Lua state, then frames at 60 per simulated second until FILE calls\n"
    "                os.exit(code) (30 s at most); exits with that code, 1 on a script error, 3 at\n"
    "                the time limit\n"
    "  --lua-path DIR  with --lua: require also finds NAME.lua in DIR\n"
    "  --headless --server URL --exit-after STAGE   the start-up chain against a game server\n"
    "                (see --headless --help)\n";

// The numbers are the values of room_close_type in the claimed events; anything outside 1 to 4
// prints as "?".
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

// Returns 2 so that callers can write "return fail(...)". In main, 2 stands for refused arguments
// or input, a round that cannot run and output that cannot be written, while 1 stands for a failed
// start or a verdict other than a match.
int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-client: %s\n", reason.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Takes out the options shared by the modes, such as home; what is left in rest is for the
  // chosen mode to read.
  auto options = bingo::engine::parseCommonOptions(argc, argv);
  if (!options.error.empty()) return fail(options.error);
  // Both mode checks come before the loop below, which would reject those modes' own arguments as
  // unknown.
  if (bingo::app::IsDesktopRequest(options.rest))
    return bingo::app::RunDesktop(options.home, options.rest, BINGO_CONTENT_DIR);
  if (bingo::app::IsHeadlessRequest(options.rest))
    return bingo::app::RunHeadlessSession(options.home, options.rest);
  fs::path roundFile = fs::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json";
  std::string luaFile;
  std::string luaModuleFolder;
  bool playInWindow = false;
  bingo::app::RoundWindowOptions windowOptions;
  windowOptions.contentDir = BINGO_CONTENT_DIR;
  // An option with a value reads it with ++i, and the loop's own ++i then moves past it: in
  // "--round a.json --play", i goes from 0 to 1 for the file and on to 2 for --play. Each known
  // option ends in continue, so reaching the bottom of the body means the argument is unknown.
  for (std::size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& arg = options.rest[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      // Flushing here brings out a write error, such as a full disk, while the exit code can still
      // report it. Arguments after --help are not looked at.
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("cannot write the output");
    }
    if (arg == "--lua") {
      if (i + 1 >= options.rest.size()) return fail("--lua needs a file");
      luaFile = options.rest[++i];
      continue;
    }
    if (arg == "--lua-path") {
      // An empty folder is refused because RunLuaProbe takes an empty string to mean that no
      // module folder was given.
      if (i + 1 >= options.rest.size() || options.rest[i + 1].empty()) return fail("--lua-path needs a folder");
      luaModuleFolder = options.rest[++i];
      continue;
    }
    if (arg == "--play") {
      playInWindow = true;
      continue;
    }
    if (arg == "--tutorial") {
      windowOptions.tutorialFirst = true;
      continue;
    }
    if (arg == "--autoplay") {
      // Autoplay only sets a window option: it matters with --play or --screenshots. The plain
      // headless run uses the sample player either way.
      windowOptions.autoplay = true;
      continue;
    }
    if (arg == "--screenshots") {
      // An empty name is refused here, since screenshot mode is later recognised by this string
      // not being empty.
      if (i + 1 >= options.rest.size() || options.rest[i + 1].empty())
        return fail("--screenshots needs a folder");
      windowOptions.screenshots = options.rest[++i];
      continue;
    }
    if (arg == "--round") {
      if (i + 1 >= options.rest.size()) return fail("--round needs a file");
      roundFile = options.rest[++i];
      continue;
    }
    return fail("unknown argument '" + arg + "' (see --help)");
  }

  // The folders have to exist before any mode below opens data in them.
  auto paths = bingo::engine::AppPaths::resolve(options.home);
  if (!paths.ensure()) return 1;
  // The probe branches off before the round file is read, so a --round given with --lua is never
  // opened.
  if (!luaFile.empty()) return bingo::app::RunLuaProbe(luaFile, luaModuleFolder, paths);
  // A bad round file is refused before anything starts.
  std::string error;
  std::optional<bingo::round::RoundEntry> entry = bingo::app::ReadRoundEntryFile(roundFile, error);
  if (!entry) return fail(error);

  // Tested before playInWindow, so --screenshots wins when --play is given as well, and no
  // ClientHost is started for it.
  if (!windowOptions.screenshots.empty()) {
    if (!windowOptions.autoplay) return fail("--screenshots needs --autoplay (the sample player plays)");
    // No scripts offscreen, but the player data is open: the round keeps its result cache there.
    bingo::app::ClientData data(paths.dataDir);
    return bingo::app::RunRoundWindow(paths, *entry, windowOptions);
  }
  bingo::app::ClientHost client(paths);
  client.Start();
  // Waits at most 30 seconds for the scripts; running out of time shows up in ScriptsStarted
  // below, not as an error from this call.
  client.RunUntilScriptsStarted(30.0f);
  std::printf("bingo-client: client scripts %s\n", client.ScriptsStarted() ? "started" : "did not start");
  if (!client.ScriptsStarted()) return 1;
  // Counted only once the scripts are up, so a start that fails above does not raise the run
  // number.
  int run = client.data().CountRun();
  if (playInWindow) {
    if (bingo::engine::sdl::DesktopWindow::displayAvailable()) {
      // The tutorial comes first until it has been completed or skipped once.
      if (bingo::data::GameData::TutorialStep() < bingo::round::BingoTutorialManager::kSteps)
        windowOptions.tutorialFirst = true;
      // Stores the full step count, which makes the "less than kSteps" test above false on the
      // next start. Writing any smaller number would bring the tutorial back.
      windowOptions.tutorialDone = [] {
        bingo::data::GameData::SetTutorialStep(bingo::round::BingoTutorialManager::kSteps);
      };
      return bingo::app::RunRoundWindow(paths, *entry, windowOptions);
    }
    // With --play but no display, control leaves the block and goes on to the headless round
    // below.
    std::printf("bingo-client: no display; playing the round headlessly\n");
  }

  std::printf(
      "bingo-client: playing %s headlessly (run %d, player %s, %s, data in "
      "%s)\n",
      roundFile.filename().c_str(), run, bingo::data::GameData::UserID().c_str(),
      bingo::data::GameData::PlayerAuth().empty() ? "not signed in" : "signed in", paths.dataDir.c_str());
  bingo::replay::SamplePlayer::Options play;
  // The sample player advances the round in steps of 1/30 s, half the rate of the Lua probe's
  // frames.
  play.frameTime = 1.0f / 30.0f;
  // Declared outside the options because play keeps only its address; it must outlive the Play
  // call.
  bingo::app::GameDataRoundStore store;
  play.store = &store;
  bingo::replay::ReplayCase recorded = bingo::replay::SamplePlayer::Play(*entry, play, error);
  // error is still empty when Play is called, as ReadRoundEntryFile writes to it only when it
  // gives no entry. Text in it here therefore comes from Play.
  if (!error.empty()) return fail("the round cannot run: " + error);

  const auto& score = *recorded.claimed->score;
  std::printf("round over: %s, %zu actions logged\n", endName(recorded.claimed->events->room_close_type),
              recorded.operations.size());
  std::printf("score: daubs %d, lines %d, multi-line %d, multiplier %d, time %d, penalties %d, total %d\n",
              score.daub_score, score.bingo_score, score.multi_bingo_score, score.extra_score,
              score.time_score, score.penalties, score.total);

  bingo::replay::RoundReplayer replayer;
  // The verifier works from the recorded case alone, not from the state of the player that
  // produced it.
  bingo::replay::ReplayVerdict verdict = replayer.Verify(recorded);
  // Indexed by the numeric value of ReplayVerdict::Kind, so the order has to follow that enum; a
  // new kind needs a new name here.
  static constexpr const char* kVerdicts[] = {"match", "mismatch", "invalid"};
  std::printf("replay verifier: %s (%s)\n", kVerdicts[static_cast<int>(verdict.kind)],
              verdict.reason.c_str());
  // As with --help, lost output must not end in success: a script reading the verdict from a full
  // pipe or disk gets 2.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("cannot write the output");
  return verdict.kind == bingo::replay::ReplayVerdict::Kind::Match ? 0 : 1;
}
