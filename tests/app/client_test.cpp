/*
 * Runs the client as a separate process on temporary home folders and checks its exit code, its
 * output and the files it leaves. Runs that share a home pass state on through its files, so each
 * test makes a home of its own. Where a stored value matters, the test opens the stores itself:
 * ClientData binds GameData to them while it lives, and SqlitePreferences reads or sets single
 * keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/client_data.h"
#include "data/game_data.h"
#include "engine/sqlite_preferences.h"
#include "tests/support/owner_only_tree.h"
#include "tests/support/refusals.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace bingo::app {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

testing::ProgramRun RunClient(const std::vector<std::string>& args) {
  return testing::RunProgram(BINGO_CLIENT_EXE, args);
}

// Every byte of a store: its file and its write-ahead log, when there is one.
std::string RawStore(const fs::path& file) {
  std::string raw;
  // Recent writes may still be in the log alone, so searching only the main file could miss a
  // secret. A log that does not exist fails to open and adds nothing.
  for (const fs::path& part : {file, fs::path(file.string() + "-wal")}) {
    std::ifstream in(part, std::ios::binary);
    raw += std::string(std::istreambuf_iterator<char>(in), {});
  }
  return raw;
}

TEST(ClientDataTest, PlayerDataSetInOneRunIsReadInTheNextAndSecretsStayInTheEncryptedFile) {
  testing::TempDir home;
  const fs::path dataDir = home / "data";
  const std::string token = "auth-token-7f3a9c";
  const std::string card = "4111111111111111|12/30";

  // First run, in a process of its own so that nothing but the files carries over.
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ClientData data(dataDir);
    data::GameData::SetPlayerAuth(token);
    data::GameData::SetDepositCardDetails(card);
    data::GameData::SetUserID("77");
    data::GameData::SetSound(false);
    // _exit runs no destructors, so ClientData is not closed in an orderly way and the values must
    // already be in the files. The exit code carries the child's check to the parent, which would
    // not see a test failure recorded in the child.
    _exit(data::GameData::PlayerAuth() == token ? 0 : 1);
  }
  int status = 0;
  // The child must have ended before the client opens the same stores.
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The client itself reads them at its next start-up.
  auto run = RunClient({"--home", home.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("player 77, signed in"));
  EXPECT_EQ(run.output.find(token), std::string::npos);

  {
    // The inner scope destroys this object before the check for unbound data and before the files
    // are read raw.
    ClientData data(dataDir);
    EXPECT_EQ(data::GameData::PlayerAuth(), token);
    EXPECT_EQ(data::GameData::DepositCardDetails(), card);
    EXPECT_EQ(data::GameData::UserID(), "77");
    EXPECT_FALSE(data::GameData::Sound());
  }
  EXPECT_EQ(data::GameData::PlayerAuth(), "");  // unbound once the run's stores are closed

  // The secrets are under their keys in the encrypted file, sealed, and nowhere in the plain one.
  const fs::path plainFile = dataDir / ClientData::kPlainFile;
  const fs::path secureFile = dataDir / ClientData::kSecureFile;
  for (const std::string& secret : {token, card}) {
    EXPECT_EQ(RawStore(plainFile).find(secret), std::string::npos);
    EXPECT_EQ(RawStore(secureFile).find(secret), std::string::npos);
  }
  engine::SqlitePreferences plain(plainFile);
  engine::SqlitePreferences secure(secureFile);
  // Finding the keys in the secure store proves the secrets were saved; otherwise the byte search
  // above would also pass if nothing had been written.
  for (const char* key : {"str_gamedata_auth", "str_gamedata_deposit"}) {
    EXPECT_FALSE(plain.hasKey(key)) << key;
    EXPECT_TRUE(secure.hasKey(key)) << key;
  }
  EXPECT_TRUE(plain.hasKey("str_gamedata_user_id"));
  EXPECT_TRUE(fs::exists(dataDir / ClientData::kKeyFile));
}

// After the shipped content's copy, a headless round and a round on the offscreen screen, every
// folder and file under the data folder is for the owner only, the played rounds among them.
TEST(ClientDataTest, EverythingUnderTheDataFolderIsOwnerOnlyAfterRoundsAndTheUpdateCopy) {
  testing::TempDir home;
  auto headless = RunClient({"--home", home.path().string()});
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  // The same home is used again, so this run's round file adds to the first one's. The screenshots
  // go beside the data folder, outside the permission check below.
  auto offscreen =
      RunClient({"--home", home.path().string(), "--autoplay", "--screenshots", (home / "shots").string()});
  ASSERT_EQ(offscreen.exitCode, 0) << offscreen.output;
  const fs::path dataDir = home / "data";
  int rounds = 0;
  // Each comparison adds 1 for a .json file and 0 for anything else.
  for (const auto& e : fs::directory_iterator(dataDir / "rounds")) rounds += e.path().extension() == ".json";
  EXPECT_EQ(rounds, 2);
  EXPECT_TRUE(fs::exists(dataDir / "vesper_framework" / "files.txt"));  // the shipped content, copied
  EXPECT_THAT(testing::NotOwnerOnly(dataDir), ::testing::IsEmpty());
}

TEST(ClientTest, CountsItsRunsAndStopsAtTheLargestInt) {
  testing::TempDir home;
  // The comma ends the number, so "(run 1," cannot match run 10 or 12.
  for (const char* expected : {"(run 1,", "(run 2,"}) {
    auto run = RunClient({"--home", home.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr(expected));
  }
  const fs::path plainFile = home / "data" / ClientData::kPlainFile;
  constexpr int kMax = std::numeric_limits<int>::max();
  // The temporary store is destroyed at the end of this statement, before the client opens the
  // file.
  engine::SqlitePreferences(plainFile).setInt(ClientData::kRunCountKey, kMax);
  auto run = RunClient({"--home", home.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // One more than the largest int would overflow, so the run reports the same number again and
  // leaves it stored unchanged.
  EXPECT_THAT(run.output, HasSubstr("(run " + std::to_string(kMax) + ","));
  EXPECT_EQ(engine::SqlitePreferences(plainFile).getInt(ClientData::kRunCountKey), kMax);
}

TEST(ClientTest, BadArgumentsAndRoundFilesGetExitTwoAndOneLine) {
  testing::TempDir home;
  const std::string h = home.path().string();
  // The three files fail at successive steps: text that does not parse, valid JSON that is an
  // array, and an object that lacks its queue. Each temporary stream is flushed and closed at the
  // end of its line.
  std::ofstream(home / "not_json.json") << "{ this is not json";
  std::ofstream(home / "array.json") << "[1, 2, 3]";
  std::ofstream(home / "no_queue.json") << R"({"gameCfg": "{}", "chessboard": "[]"})";
  // The folder has a round file's name and does exist, so it needs a different message from the
  // missing file.
  fs::create_directory(home / "a_folder.json");
  const std::vector<testing::Refusal> cases = {
      {{"--home", h, "--round", (home / "a_folder.json").string()}, "not a regular file"},
      {{"--home", h, "--round", (home / "missing.json").string()}, "no such file"},
      {{"--home", h, "--round", (home / "not_json.json").string()}, "is not a JSON object"},
      {{"--home", h, "--round", (home / "array.json").string()}, "is not a JSON object"},
      {{"--home", h, "--round", (home / "no_queue.json").string()}, "missing queue"},
      {{"--home", h, "--round"}, "--round needs a file"},
      {{"--home", ""}, "--home needs a folder"},
      {{"--home="}, "--home needs a folder"},
      {{"--home", h, "--fast"}, "unknown argument '--fast'"},
  };
  testing::ExpectRefusedInOneLine(cases, RunClient);
}

}  // namespace
}  // namespace bingo::app
