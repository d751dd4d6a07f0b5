// The hot update against the stand-in's file server on loopback: what is fetched, what is
// refused, how failures end, and what a restart leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "engine/log.h"
#include "foundation/log_output.h"
#include "host/app_const.h"
#include "host/hot_update_list.h"
#include "host/main.h"
#include "tests/host/host_fixture.h"
#include "tests/support/owner_only_tree.h"
#include "tests/support/stand_in_server.h"

namespace bingo::host::testing {
namespace {

namespace fs = std::filesystem;

// Runs the whole hot update against a file server on loopback. A test fills the served folder and
// its list with Serve, may add faults to the server, and then calls Update, which starts the
// facade and ticks frames until the scripts run or the connection is given up. The result is read
// from three sides: the data folder, the server's request counts, and the game manager's status
// and number of passes. The list reader is also tested alone at the end. These scripts are the
// small bundle that a finished update starts.
const std::map<std::string, std::string> kScripts = {
    {"Main.lua", "function Main() end"},
    {"Logic/Game.lua", "Game = {} function Game.OnInitOK() end"},
};

class HotUpdateTest : public HostFixture {
 protected:
  HotUpdateTest() {
    WriteScripts(kScripts);
    PrepareDataFolder();
    // Must follow PrepareDataFolder, which installs ports of its own that switch the update off.
    SetPorts(3);
    // The handler captures this fixture, so the destructor has to take it away again.
    GameManager::SetLostConnectHandler([this] { ++lost; });
    world.createObject("Main")->addComponent<Main>();
    world.tick(1.0f / 60.0f);
    // Looked up only after Main has been added and has had a frame.
    game = AppFacade::Instance().GetManager<GameManager>(ManagerName::Game);
  }
  // Runs before the members go away and before the base class tears down the world, so no late
  // loss can reach a counter that no longer exists.
  ~HotUpdateTest() override { GameManager::SetLostConnectHandler(nullptr); }

  // Replaces all the ports together, so a setting not passed goes back to its default. In these
  // tests type 3 fetches from the upgrade address, type 2 from the local one, and type 1 skips the
  // list step.
  void SetPorts(int type, int timeoutSeconds = 5, std::uint64_t maxFileBytes = kMaxListedFileBytes,
                int passStallSeconds = 20) {
    HotUpdatePorts ports;
    ports.maxFileBytes = maxFileBytes;
    ports.passStallSeconds = passStallSeconds;
    ports.hotFixType = [type] { return type; };
    ports.upgradeWebUrl = [this] { return server->baseUrl() + "hotfix/"; };
    // Host and port only, without a scheme or folder, unlike the upgrade address above.
    ports.localServer = [this] { return "127.0.0.1:" + std::to_string(server->port()); };
    ports.showTips = [this](std::string_view t) { tips.emplace_back(t); };
    ports.changeProgress = [this](float p, std::string_view) { progress.push_back(p); };
    ports.security = engine::WebSecurity{true, {}};
    ports.timeoutSeconds = timeoutSeconds;
    GameManager::SetHotUpdatePorts(std::move(ports));
  }

  // Serves `files` (path -> bytes) with the list naming each by its digest, plus `extraLines`.
  void Serve(const std::map<std::string, std::string>& files, const std::string& extraLines = "") {
    // The extra lines come after the valid ones, so a path repeated there is the second entry for
    // its file. Files served earlier stay in the folder, but the list is written anew.
    std::string list;
    for (const auto& [path, bytes] : files) {
      fs::create_directories((served / path).parent_path());
      std::ofstream(served / path, std::ios::binary) << bytes;
      list += path + "|" + Util::Md5(bytes) + "\n";
    }
    std::ofstream(served / "files.txt", std::ios::binary) << list << extraLines;
  }

  // StartUp, then frames until the scripts run, the update gave up, or 20 s passed.
  void Update() {
    // The flag is static and still true after an earlier update, which would end the loop below
    // before its first frame.
    GameManager::initialize = false;
    // Only a loss during this update ends the wait; the counter keeps those of earlier ones.
    int lostBefore = lost;
    AppFacade::Instance().StartUp();
    for (int i = 0; i < 20000 && !GameManager::initialize && lost == lostBefore; ++i) {
      world.tick(1.0f / 60.0f);
      // Transfers take real time while the ticks only advance the game's clock. With at least 1 ms
      // per frame, 20000 frames last 20 s or more.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // A missing file has an empty digest, so it can never equal that of a listed file.
  std::string Local(const std::string& path) { return Util::Md5file(Util::DataPath() + path); }

  // Looks for both endings that mark an unfinished write. An empty answer means that each transfer
  // was either completed or cleaned up.
  std::vector<std::string> LeftoverTemporaryFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Util::DataPath())) {
      std::string name = e.path().filename().string();
      if (name.ends_with(".part") || name.ends_with(".tmp")) out.push_back(e.path().string());
    }
    return out;
  }

  // Must stand before `server`: members are initialized in the order of their declaration, and the
  // server is given this folder.
  fs::path served = dir / "served";
  bingo::testing::StandInServer server{served};
  GameManager* game = nullptr;
  int lost = 0;
  std::vector<std::string> tips;
  std::vector<float> progress;
};

TEST_F(HotUpdateTest, FetchesWhatDiffersFourAtATimeAndStartsTheScripts) {
  // Each file has its own length and letter, so no two digests agree and a file stored under the
  // wrong name would show.
  std::map<std::string, std::string> files;
  for (int i = 0; i < 10; ++i)
    files["res/file" + std::to_string(i) + ".bin"] = std::string(2000 + i, 'a' + i);
  files["res/empty.txt"] = "";
  Serve(files, "a line without a bar\n\n");
  // Two files are current, one is stale and one is left from an interrupted transfer.
  fs::create_directories(Util::DataPath() + "res");
  std::ofstream(Util::DataPath() + "res/file0.bin") << files["res/file0.bin"];
  std::ofstream(Util::DataPath() + "res/file1.bin") << files["res/file1.bin"];
  std::ofstream(Util::DataPath() + "res/file2.bin") << "stale";
  // The leftover may neither pass for the finished file nor survive the update.
  std::ofstream(Util::DataPath() + "res/file3.bin.part") << "half";

  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(lost, 0);
  for (const auto& [path, bytes] : files) EXPECT_EQ(Local(path), Util::Md5(bytes)) << path;
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
  // A copy of the counters as they are now, which the second update below is measured against.
  auto stats = server->hotfix().stats();
  EXPECT_EQ(stats.perPath.count("res/file0.bin"), 0u);
  EXPECT_EQ(stats.perPath.count("res/file1.bin"), 0u);
  EXPECT_EQ(stats.perPath["res/file2.bin"], 1);
  EXPECT_EQ(stats.requests, 1 + 9);  // the list and the nine files that differ
  EXPECT_LE(stats.maxInFlight, 4);
  // The list is stored exactly as served, including the line without a bar, as the next update
  // compares the two.
  EXPECT_EQ(Util::GetFileText(Util::DataPath() + "files.txt"),
            Util::GetFileText((served / "files.txt").string()));
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.front(), 0.3f);
  EXPECT_FLOAT_EQ(progress.back(), 0.8f);
  // The first and last reports are checked by value above. Those in between must not go backwards.
  EXPECT_TRUE(std::is_sorted(progress.begin() + 1, progress.end() - 1));

  // Identical lists: only the list is fetched again and the scripts start at once.
  Update();
  EXPECT_TRUE(GameManager::initialize);
  // The extra request is the list itself.
  EXPECT_EQ(server->hotfix().stats().requests, stats.requests + 1);
}

// The folders and files that the update makes are for the client's owner only.
TEST_F(HotUpdateTest, DownloadedFilesAndTheirFoldersAreOwnerOnly) {
  Serve({{"res/deep/inner/a.bin", "alpha"}, {"res/b.txt", "beta"}, {"top.bin", "gamma"}});
  Update();
  ASSERT_TRUE(GameManager::initialize);
  // The folder is checked as a whole tree, while the files at the top of the data folder are
  // looked at one by one below.
  EXPECT_THAT(bingo::testing::NotOwnerOnly(Util::DataPath() + "res"), ::testing::IsEmpty());
  for (const char* file : {"top.bin", "files.txt"}) {
    struct stat st {};
    ASSERT_EQ(stat((Util::DataPath() + file).c_str(), &st), 0) << file;
    // The mask removes the file type bits, leaving read and write for the owner and nothing for
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

TEST_F(HotUpdateTest, HostileListsWriteNothingOutsideTheDataFolder) {
  const fs::path outside = dir / "outside.txt";
  const std::string digest = Util::Md5("evil");
  // Absolute paths, climbs to the parent directly or through a sub-folder, backslashes, a drive
  // letter, control characters, names that end as a folder, and dot names. Some carry spaces
  // around them, which must not get them past the check once they are trimmed.
  const std::vector<std::string> hostile = {
      "/" + outside.string(), "../outside.txt", "res/../../outside.txt", "..",   "res\\..\\..\\outside.txt",
      "C:/outside.txt",       "res/a\x01.txt",  "res/a\tb.txt",          "res/", " ../outside.txt ",
      ".",                    "res/.",          " . ",
  };
  std::string lines;
  for (const auto& p : hostile) lines += p + "|" + digest + "\n";
  // Serve lists the good file once and the extra lines list it again, which sets up the duplicate.
  Serve({{"res/good.txt", "good"}}, lines + "res/good.txt|" + Util::Md5("good") + "\n");
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(Local("res/good.txt"), Util::Md5("good"));
  // The duplicate line was fetched once; none of the hostile paths was asked for.
  auto stats = server->hotfix().stats();
  // One request for the list and one for the good file.
  EXPECT_EQ(stats.requests, 2);
  EXPECT_EQ(stats.perPath["res/good.txt"], 1);
  // Collects the regular files that lie neither below the data folder nor below the served one.
  // Only the preferences database and its two companion files may turn up there.
  std::set<std::string> inDataFolder;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().string().find(Util::DataPath()) != 0 &&
        e.path().string().find(served.string()) != 0)
      inDataFolder.insert(e.path().filename().string());
  EXPECT_EQ(inDataFolder, (std::set<std::string>{"prefs.db", "prefs.db-shm", "prefs.db-wal"}));
  // Trimmed first, as the reader does, so that the check sees the path that would be used.
  for (const auto& p : hostile) EXPECT_FALSE(HotUpdateList::RefusePath(HotUpdateList::Trim(p)).empty()) << p;
}

// The copy step of a fresh install reads the shipped list the same way: a line whose path could
// leave the data folder is refused and logged, and the copy goes on with the others. Two of the
// hostile paths name shipped files that exist, so that copying them would succeed and write
// beside the data folder ("../outside.txt" from the shipped folder's parent).
TEST_F(HotUpdateTest, TheCopyStepRefusesPathsThatLeaveTheDataFolder) {
  const fs::path shipped = Util::AppContentPath();
  const fs::path data = Util::DataPath();
  std::string error;
  ASSERT_TRUE(tools::BundlePacker::WriteArchive(
      shipped / "lua/lua.vbund", std::vector<std::pair<std::string, std::string>>(kScripts.begin(), kScripts.end()),
      error))
      << error;
  WriteManifest(shipped / "StreamingAssets", {"lua/lua.vbund"});
  fs::create_directories(shipped / "res");
  std::ofstream(shipped / "res/good.txt") << "good";
  // The shipped path ends in a slash, so the first parent_path only removes that slash and the
  // second gives the folder above. The file therefore stands exactly where "../outside.txt" leads
  // from the shipped folder.
  std::ofstream(shipped.parent_path().parent_path() / "outside.txt") << "evil";  // beside the shipped folder
  const std::vector<std::string> hostile = {
      "../outside.txt",       // data folder + "../outside.txt": beside the data folder
      "res/../../outside.txt",  // the same through a sub-folder
      "/" + (dir / "absolute.txt").string(),
      "..",
      "res\\..\\..\\outside.txt",
      "C:/outside.txt",
      "res/a\x01.txt",
      "res/",
  };
  std::string list;
  for (const auto& p : hostile) list += p + "|" + Util::Md5("evil") + "\n";
  list += "StreamingAssets|" + Util::Md5file((shipped / "StreamingAssets").string()) + "\n";
  list += "lua/lua.vbund|" + Util::Md5file((shipped / "lua/lua.vbund").string()) + "\n";
  list += "res/good.txt|" + Util::Md5("good") + "\n";
  std::ofstream(shipped / "files.txt") << list;
  // Without the version tag the data folder counts as a fresh install, which is what makes the
  // copy step run.
  fs::remove(data / "tag.txt");
  SetPorts(1);  // no list step: the copy alone brings the scripts
  Update();
  // The data path ends in a slash as well, so two steps up give the folder that directly contains
  // the data folder.
  EXPECT_FALSE(fs::exists(data.parent_path().parent_path() / "outside.txt"));
  EXPECT_FALSE(fs::exists(dir / "outside.txt"));
  EXPECT_FALSE(fs::exists(dir / "absolute.txt"));
  EXPECT_EQ(lost, 0);
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(Local("res/good.txt"), Util::Md5("good"));
  // The tag is back with the current version, so the refused lines did not keep the copy from
  // finishing.
  EXPECT_EQ(Util::GetFileText((data / "tag.txt").string()), std::to_string(data::ConstantsTool::GetAppVersion()));
  const auto lines = foundation::LogOutput::captured();
  for (const auto& p : hostile) {
    // The log shows control characters escaped.
    const std::string shown = engine::escapeControlCharacters(p);
    // One log line must hold both the refusal and the path; finding the two in different lines
    // would prove nothing about this path.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find("refused listed path") != std::string::npos && l.find(shown) != std::string::npos;
    })) << p;
  }
}

TEST_F(HotUpdateTest, AFileThatNeverMatchesEndsAsFailAfterThreePassesWithoutProgress) {
  Serve({{"res/a.txt", "aaaa"}, {"res/b.txt", "bbbb"}});
  // The -1 keeps the fault in force for every request, whereas a 1 in other tests spends it on the
  // first.
  server->hotfix().AddFault({"res/b.txt", "wrong", 0, -1, 0});
  Update();
  EXPECT_FALSE(GameManager::initialize);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(game->download_status(), DownloadStatus::Fail);
  // The first pass stores a.txt and counts as progress. Passes two to four only fail on b.txt, and
  // the third failure in a row ends the update.
  EXPECT_EQ(game->Passes(), 4);  // one pass with progress, then three without
  EXPECT_EQ(Local("res/a.txt"), Util::Md5("aaaa"));
  // A download that does not match its digest must never appear under its final name.
  EXPECT_FALSE(fs::exists(Util::DataPath() + "res/b.txt"));
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
  EXPECT_EQ(server->hotfix().stats().perPath["res/b.txt"], 4);

  // A reconnect starts over from a reset status and gives up again, after three passes now.
  Update();
  EXPECT_EQ(lost, 2);
  // a.txt is current by now, so no pass makes progress and the limit of three is reached at once.
  EXPECT_EQ(game->Passes(), 3);
  // Four requests from the first update and three from this one.
  EXPECT_EQ(server->hotfix().stats().perPath["res/b.txt"], 7);
}

TEST_F(HotUpdateTest, BrokenTransfersAreFetchedAgainInTheNextPass) {
  // Large enough for the faults at 1000 and 4000 bytes to strike in the middle of a transfer.
  const std::string big(200000, 'x');
  Serve({{"res/cut.bin", big}, {"res/err.bin", "err"}, {"res/stall.bin", big}, {"res/ok.bin", "ok"}});
  // A timeout of one second, so that the stalled transfer ends soon and not after the default
  // five.
  SetPorts(3, 1);
  server->hotfix().AddFault({"res/cut.bin", "cut", 1000, 1, 0});
  server->hotfix().AddFault({"res/err.bin", "status", 500, 1, 0});
  server->hotfix().AddFault({"res/stall.bin", "stall", 4000, 1, 0});
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(lost, 0);
  // The first pass stores ok.bin and loses the other three; the second fetches only those, as the
  // faults are spent.
  EXPECT_EQ(game->Passes(), 2);
  for (const char* p : {"res/cut.bin", "res/err.bin", "res/stall.bin"})
    EXPECT_EQ(server->hotfix().stats().perPath[p], 2) << p;
  EXPECT_EQ(server->hotfix().stats().perPath["res/ok.bin"], 1);
  EXPECT_EQ(Local("res/stall.bin"), Util::Md5(big));
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
}

TEST_F(HotUpdateTest, AnEmptyReplyCreatesOrTruncatesTheFile) {
  fs::create_directories(Util::DataPath() + "res");
  std::ofstream(Util::DataPath() + "res/was_full.txt") << "old bytes";
  // The old file differs from the listed empty one and must be fetched, although the reply brings
  // no bytes to write.
  Serve({{"res/new_empty.txt", ""}, {"res/was_full.txt", ""}});
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(fs::file_size(Util::DataPath() + "res/new_empty.txt"), 0u);
  EXPECT_EQ(fs::file_size(Util::DataPath() + "res/was_full.txt"), 0u);
}

TEST_F(HotUpdateTest, ListFailuresEndInTheLostConnectionHandling) {
  Serve({{"res/a.txt", "a"}});
  // Only the first request for the list fails, so the second update meets a healthy server.
  server->hotfix().AddFault({"files.txt", "status", 500, 1, 0});
  Update();
  EXPECT_EQ(lost, 1);
  // No scripts may start after a failed list, even though the data folder holds a usable bundle.
  EXPECT_FALSE(GameManager::initialize);
  // Reconnecting runs the whole update again.
  Update();
  EXPECT_TRUE(GameManager::initialize);
  EXPECT_EQ(Local("res/a.txt"), Util::Md5("a"));
}

TEST_F(HotUpdateTest, TheLocalTypeFetchesFromTheLocalAddress) {
  Serve({{"res/a.txt", "local"}});
  SetPorts(2);
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(Local("res/a.txt"), Util::Md5("local"));
}

TEST_F(HotUpdateTest, StartUpDuringAPassAbortsItsTransfersAndStartsAfresh) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < 12; ++i) files["res/f" + std::to_string(i)] = std::string(50000, 'a' + i);
  Serve(files);
  // The first eight requests, whatever their path, wait 150 ms each, which keeps the pass running
  // long enough to be interrupted.
  server->hotfix().AddFault({"*", "delay", 150, 8, 0});
  AppFacade::Instance().StartUp();
  // Waits until two downloads have been counted, so that the interruption comes in the middle of
  // the work and not before it.
  for (int i = 0; i < 5000 && game->CurrentDownCount() < 2; ++i) {
    world.tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // If the pass had already ended, the restart below would have nothing to abort and the test
  // would show nothing.
  ASSERT_EQ(game->download_status(), DownloadStatus::Doing);
  Update();  // the running pass is dropped; its late completions count for nothing
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(game->download_status(), DownloadStatus::None);
  // Every file must be whole, those finished before the restart as well as those cut off by it.
  for (const auto& [path, bytes] : files) EXPECT_EQ(Local(path), Util::Md5(bytes)) << path;
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
}

TEST_F(HotUpdateTest, TheCopyStepReadsTheShippedListAsTheComparisonDoes) {
  const fs::path shipped = Util::AppContentPath();
  // Each file holds its own name as text, so the expected digest is simply that of the name.
  for (const char* name : {"a.txt", "b.txt", "c.txt", "nobar.txt", "nodigest.txt"}) {
    fs::create_directories(shipped / "res");
    std::ofstream(shipped / "res" / name) << name;
  }
  // The manifest and the bundle are the ones prepared for the data folder, so the copied result is
  // able to start.
  fs::copy_file(fs::path(Util::DataPath()) / "StreamingAssets", shipped / "StreamingAssets");
  fs::create_directories(shipped / "lua");
  fs::copy_file(fs::path(Util::DataPath()) / "lua/lua.vbund", shipped / "lua/lua.vbund");
  // Every line ending, and two lines that name no file with a digest.
  std::ofstream(shipped / "files.txt", std::ios::binary)
      << "StreamingAssets|" << Util::Md5file((shipped / "StreamingAssets").string()) << "\r\n"
      << "lua/lua.vbund|" << Util::Md5file((shipped / "lua/lua.vbund").string()) << "\r"
      << "res/a.txt|" << Util::Md5("a.txt") << "\n"
      << " res/b.txt |" << Util::Md5("b.txt") << "|extra\r\n"
      << "res/c.txt|" << Util::Md5("c.txt") << "\r"
      << "res/nobar.txt\n"
      << "res/nodigest.txt| \n";
  // Removing the tag brings on the copy step.
  fs::remove(Util::DataPath() + "tag.txt");
  Serve({});
  // Type 1 skips the list step, so whatever arrives in the data folder was put there by the copy.
  SetPorts(1);
  Update();
  EXPECT_TRUE(GameManager::initialize);
  EXPECT_EQ(lost, 0);
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    EXPECT_EQ(Local(std::string("res/") + name), Util::Md5(name));
  // Both files exist in the shipped folder, so their absence shows that the lines were skipped and
  // not that a copy failed.
  EXPECT_FALSE(fs::exists(Util::DataPath() + "res/nobar.txt"));
  EXPECT_FALSE(fs::exists(Util::DataPath() + "res/nodigest.txt"));
}

// Every file and folder below `root`, by its path relative to it.
std::set<std::string> TreeOf(const fs::path& root) {
  // The iterator does not follow folder links by default: a link is listed by its name, but what
  // lies behind it is not.
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
  return out;
}

TEST_F(HotUpdateTest, PlantedLinksNeverTakeAWriteOutsideTheDataFolder) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "kept.txt") << "keep";
  // Taken before the links are planted, so any name created through them later shows as a
  // difference.
  const std::set<std::string> outsideBefore = TreeOf(outside);
  const fs::path data = Util::DataPath();
  fs::create_directories(data / "res");
  // Links at the temporary files of the list and of a download, at a listed file, and a folder
  // link on the way to two listed files.
  fs::create_symlink(outside / "list.txt", data / "files.txt.part");
  // A plain open for writing would follow this link and create a.txt in the outside folder.
  fs::create_symlink(outside / "a.txt", data / "res/a.txt.part");
  fs::create_symlink(outside / "kept.txt", data / "res/b.txt");
  // Through this link, "res/1/kept.txt" is the outside file itself, so writing there would change
  // its contents.
  fs::create_symlink(outside, data / "res/1");
  Serve({{"res/a.txt", "a"}, {"res/b.txt", "b"}, {"res/1/c.txt", "c"}, {"res/1/kept.txt", "new"}});
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(lost, 0);
  // Comparing names finds files that were added or removed, and reading kept.txt below finds one
  // that was overwritten.
  EXPECT_EQ(TreeOf(outside), outsideBefore);
  EXPECT_EQ(Util::GetFileText((outside / "kept.txt").string()), "keep");
  // symlink_status looks at the path itself and does not follow it, so a link to a regular file
  // would not pass.
  for (const char* path : {"files.txt", "res/a.txt", "res/b.txt", "res/1/c.txt", "res/1/kept.txt"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / path))) << path;
  // The folder link has been replaced by a real folder that holds the two listed files.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(data / "res/1")));
  EXPECT_EQ(Local("res/1/kept.txt"), Util::Md5("new"));
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
}

TEST_F(HotUpdateTest, APathThatChangesKindTakesTheListedShapeInBothDirections) {
  const fs::path data = Util::DataPath();
  // A non-empty folder where a file goes, and a file where a folder goes.
  fs::create_directories(data / "res/was_folder/inner");
  // The folder is not empty, so a plain remove would fail; its contents have to go too before the
  // file can take its place.
  std::ofstream(data / "res/was_folder/inner/deep.txt") << "old";
  std::ofstream(data / "res/was_file") << "old";
  Serve({{"res/was_folder", "now a file"}, {"res/was_file/child.txt", "now in a folder"}});
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(Local("res/was_folder"), Util::Md5("now a file"));
  EXPECT_EQ(Local("res/was_file/child.txt"), Util::Md5("now in a folder"));

  // And back: the next list turns them round again.
  fs::remove_all(served);
  Serve({{"res/was_folder/inner/deep.txt", "deep again"}, {"res/was_file", "a file again"}});
  Update();
  ASSERT_TRUE(GameManager::initialize);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(Local("res/was_folder/inner/deep.txt"), Util::Md5("deep again"));
  EXPECT_EQ(Local("res/was_file"), Util::Md5("a file again"));
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
}

TEST_F(HotUpdateTest, WhatTheUpdateWritesIsForTheOwnerOnly) {
  Serve({{"res/deep/er/a.bin", "a"}, {"b.bin", "b"}});
  // Starting without the old data folder means that the modes checked below come from the update's
  // own writes.
  fs::remove_all(Util::DataPath());
  PrepareDataFolder();
  // PrepareDataFolder has just switched the update off again.
  SetPorts(3);
  Update();
  ASSERT_TRUE(GameManager::initialize);
  const fs::path data = Util::DataPath();
  // Keeps the read, write and search bits and leaves out special ones such as set-user-id.
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  for (const char* file : {"files.txt", "res/deep/er/a.bin", "b.bin"})
    EXPECT_EQ(mode(data / file), fs::perms::owner_read | fs::perms::owner_write) << file;
  // Each level of the nested path is checked, since a folder made on the way to a file needs the
  // same mode as the last one.
  for (const char* folder : {"res", "res/deep", "res/deep/er"})
    EXPECT_EQ(mode(data / folder), fs::perms::owner_all) << folder;
}

TEST_F(HotUpdateTest, AFileBeyondTheSizeBoundIsCutOffAndEndsTheUpdate) {
  Serve({{"res/small.bin", std::string(900, 's')}, {"res/huge.bin", std::string(200000, 'h')}});
  // With a bound of 1000 bytes the file of 900 fits, and the one of 200000 is far beyond it.
  SetPorts(3, 5, 1000);
  Update();
  EXPECT_FALSE(GameManager::initialize);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(game->download_status(), DownloadStatus::Fail);
  // Another try could not make the file smaller, so the update ends after this pass and asks for
  // the file just once.
  EXPECT_EQ(game->Passes(), 1);
  EXPECT_EQ(server->hotfix().stats().perPath["res/huge.bin"], 1);
  EXPECT_FALSE(fs::exists(Util::DataPath() + "res/huge.bin"));
  EXPECT_EQ(Local("res/small.bin"), Util::Md5(std::string(900, 's')));
  EXPECT_TRUE(LeftoverTemporaryFiles().empty());
}

TEST_F(HotUpdateTest, APassWhereEverythingFailsEndsByTimeAsWellAsByCount) {
  // 400 entries whose server copies never match, each answered after 20 ms: a whole pass would
  // take two seconds; each ends after one second without a success.
  std::string lines;
  for (int i = 0; i < 400; ++i) {
    const std::string path = "res/f" + std::to_string(i);
    fs::create_directories(served / "res");
    std::ofstream(served / path) << "served";
    // The list names the digest of "listed" while the server sends "served", so no reply can ever
    // match.
    lines += path + "|" + Util::Md5("listed") + "\n";
  }
  Serve({}, lines);
  server->hotfix().AddFault({"*", "delay", 20, -1, 0});
  // The last argument lets a pass run for one second without a success before it is ended.
  SetPorts(3, 5, kMaxListedFileBytes, 1);
  Update();
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(game->Passes(), 3);
  int fetched = 0;
  // The list is requested as well, so it is left out of the count of files.
  for (const auto& [path, count] : server->hotfix().stats().perPath) fetched += path == "files.txt" ? 0 : count;
  // Three passes with four transfers at a time make at least one full set each; the count must lie
  // above those 12.
  EXPECT_GT(fetched, 3 * 4);
  // Three whole passes would make 1200 requests. Four at a time with 20 ms each is about 200 in a
  // second, so three shortened passes come to roughly 600, below the limit of 800.
  EXPECT_LT(fetched, 2 * 400);
}

TEST(HotUpdateListTest, OneReaderForEveryLineEndingAndEveryKindOfLine) {
  const std::string d1(32, '1'), d2(32, '2');
  EXPECT_EQ(HotUpdateList::SplitLines("a\nb\r\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // An empty line in the middle is kept as an empty string, while a line break at the end does not
  // add one.
  EXPECT_EQ(HotUpdateList::SplitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(HotUpdateList::SplitLines("").empty());

  const FileList list = HotUpdateList::Parse({
      "res/a.bin|" + d1,
      " res/b.bin |  " + d2 + " |size|more",  // trimmed locally, the URL keeps the listed form
      "",
      "res/nobar.bin",
      "res/empty.bin|",
      "res/a.bin|" + d2,  // a second entry for the same file
      "../up.bin|" + d1,
  });
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].relative, "res/a.bin");
  // The first entry for a path wins: the later line with the other digest is dropped.
  EXPECT_EQ(list.entries[0].digest, d1);
  // Both forms are kept side by side, the listed one for the request and the trimmed one for the
  // place on disk.
  EXPECT_EQ(list.entries[1].path, " res/b.bin ");
  EXPECT_EQ(list.entries[1].relative, "res/b.bin");
  EXPECT_EQ(list.entries[1].digest, d2);
  // Lines that are empty or lack a bar or a digest are dropped without a report. Only the path
  // that climbs out of the folder is given back as refused.
  ASSERT_EQ(list.refused.size(), 1u);
  EXPECT_NE(list.refused[0].find("../up.bin"), std::string::npos);
}

TEST(HotUpdateListTest, StampUsesTheMinuteForBothMonthAndMinuteAndA12HourClock) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  // The hour 14 is written as 02, padded to two digits like the other fields.
  EXPECT_EQ(HotUpdateList::Stamp(t), "20240705020709");
  t.tm_hour = 0;
  // On the 12-hour clock midnight is written as 12, not as 00.
  EXPECT_EQ(HotUpdateList::Stamp(t), "20240705120709");
}

}  // namespace
}  // namespace bingo::host::testing
