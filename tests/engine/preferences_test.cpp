/*
 * Runs the plain SQLite store and the encrypted store against real files in temporary folders,
 * covering value round trips, a killed process, damaged files, held locks, file modes and key-file
 * troubles. The encrypted store keeps its sealed values in an ordinary SQLite preference file, so
 * tests open that file with the plain store to tamper with it. Several tests follow one pattern:
 * write and close in an inner scope, alter the files from outside, then open a new store and check
 * what it reads and logs. Stores open their files in their constructors, so a log capture has to
 * be in place before the store is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/encrypted_preferences.h"
#include "engine/log.h"
#include "engine/sqlite_preferences.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace bingo::engine {
namespace {

using ::testing::HasSubstr;

// Takes over the process-wide log sink for its own lifetime and keeps the text of the messages,
// dropping their levels. The sink holds this object's address, so the destructor has to reset it
// before the lines vector goes away. Two captures cannot overlap: the later one replaces the sink,
// and whichever ends first resets it for both.
class CapturedLog {
 public:
  CapturedLog() {
    setLogSink([this](LogLevel, std::string_view text) { lines.emplace_back(text); });
  }
  ~CapturedLog() { resetLogSink(); }
  std::string all() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> lines;
};

TEST(SqlitePreferencesTest, TypedValuesRoundTripAndReadAsDefaultUnderAnotherType) {
  testing::TempDir dir;
  SqlitePreferences prefs(dir / "prefs.db");
  ASSERT_FALSE(prefs.inMemory());
  EXPECT_TRUE(prefs.setInt("coins", -42));
  EXPECT_TRUE(prefs.setFloat("volume", 0.75f));
  // The explicit length of 4 keeps the zero byte inside the value. Built from the literal alone,
  // the string would stop at that byte and hold just "a", and the test would no longer show that
  // embedded zeros and non-UTF-8 bytes survive.
  std::string bytes("a\0b\xff", 4);
  EXPECT_TRUE(prefs.setString("blob", bytes));
  EXPECT_TRUE(prefs.setString("", "empty key"));

  EXPECT_EQ(prefs.getInt("coins"), -42);
  EXPECT_FLOAT_EQ(prefs.getFloat("volume"), 0.75f);
  EXPECT_EQ(prefs.getString("blob"), bytes);
  EXPECT_EQ(prefs.getString(""), "empty key");

  // A key read as another type is as good as missing.
  EXPECT_EQ(prefs.getString("coins", "dflt"), "dflt");
  EXPECT_EQ(prefs.getInt("volume", 7), 7);
  EXPECT_FLOAT_EQ(prefs.getFloat("blob", 1.5f), 1.5f);
  EXPECT_TRUE(prefs.hasKey("coins"));

  // Overwriting with another type replaces the value.
  EXPECT_TRUE(prefs.setString("coins", "12"));
  // The text "12" would parse as a number, so getting -1 here shows that the stored type decides
  // and that no conversion is tried.
  EXPECT_EQ(prefs.getInt("coins", -1), -1);
  EXPECT_EQ(prefs.getString("coins"), "12");

  EXPECT_TRUE(prefs.deleteKey("coins"));
  EXPECT_FALSE(prefs.hasKey("coins"));
  EXPECT_EQ(prefs.getInt("missing", 9), 9);
  EXPECT_TRUE(prefs.deleteAll());
  EXPECT_FALSE(prefs.hasKey("volume"));
}

TEST(SqlitePreferencesTest, AWriteSurvivesAProcessKilledRightAfterIt) {
  testing::TempDir dir;
  const auto file = dir / "prefs.db";
  // Later rounds open the file that a killed process left behind. The values change with the
  // round, so a stale value from the round before would fail the check.
  for (int round = 0; round < 3; ++round) {
    auto child = testing::ForkUntilReady([&](int ready) {
      SqlitePreferences prefs(file);
      bool ok = prefs.setInt("round", round) && prefs.setString("name", "round " + std::to_string(round));
      // The byte is sent after both setters have returned, so the parent kills the child only once
      // the writes were reported as done. A failed write arrives as 'n' and stops the test before
      // the kill.
      char c = ok ? 'y' : 'n';
      (void)!write(ready, &c, 1);
      pause();  // killed here, with the store still open and nothing closed or flushed by hand
    });
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(child.byte, 'y');
    ASSERT_TRUE(testing::KillChild(child.pid));

    SqlitePreferences reread(file);
    EXPECT_EQ(reread.getInt("round", -1), round);
    EXPECT_EQ(reread.getString("name"), "round " + std::to_string(round));
  }
}

TEST(SqlitePreferencesTest, ACorruptStoreIsMovedAsideAndAFreshOneStarts) {
  testing::TempDir dir;
  const auto file = dir / "prefs.db";
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, just some bytes where the store should be";
  }
  CapturedLog log;
  SqlitePreferences prefs(file);
  EXPECT_FALSE(prefs.inMemory());
  EXPECT_THAT(log.all(), HasSubstr("moved aside"));
  EXPECT_EQ(prefs.getInt("anything", 3), 3);
  EXPECT_TRUE(prefs.setInt("anything", 4));
  EXPECT_EQ(prefs.getInt("anything"), 4);

  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // With a start position of 0, rfind can match only at the beginning of the name, so this is a
    // prefix test that adds 0 or 1.
    aside += entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
  }
  EXPECT_EQ(aside, 1);
}

TEST(SqlitePreferencesTest, ADamagedPageIsCaughtAtOpen) {
  testing::TempDir dir;
  const auto file = dir / "prefs.db";
  {
    SqlitePreferences prefs(file);
    // 500 values of 200 bytes give about 100,000 bytes, so the file reaches well past the range
    // from 8192 to 12287 that is overwritten below. The scope closes the store before the file is
    // edited by hand.
    for (int i = 0; i < 500; ++i) prefs.setString("k" + std::to_string(i), std::string(200, 'x'));
  }
  {
    // Scribble over the middle of the file, past the header page.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8192);
    std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  CapturedLog log;
  SqlitePreferences prefs(file);
  EXPECT_THAT(log.all(), HasSubstr("moved aside"));
  // The store that replaces the damaged one starts empty; rows from undamaged pages are not
  // carried over.
  EXPECT_FALSE(prefs.hasKey("k1"));
  EXPECT_TRUE(prefs.setInt("fresh", 1));
}

TEST(SqlitePreferencesTest, KeysOutOfOrderAreCaughtAtOpen) {
  testing::TempDir dir;
  const auto file = dir / "prefs.db";
  {
    SqlitePreferences prefs(file);
    for (const char* key : {"key_a", "key_b", "key_c"}) prefs.setString(key, "kept");
  }
  {
    // Rename the first key in place: the pages stay readable, their order is broken, and
    // lookups would find the wrong rows.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    const std::size_t at = bytes.find("key_a");
    ASSERT_NE(at, std::string::npos);
    // Offset 4 is the last letter of "key_a", which becomes "key_z". The length stays the same, so
    // the record still parses, but the entry now sorts after "key_c" while sitting in front of
    // "key_b".
    f.seekp(static_cast<std::streamoff>(at + 4));
    f.put('z');
  }
  CapturedLog log;
  SqlitePreferences prefs(file);
  EXPECT_THAT(log.all(), HasSubstr("moved aside"));
  EXPECT_TRUE(prefs.setString("key_b", "new"));
  EXPECT_EQ(prefs.getString("key_b"), "new");
}

TEST(SqlitePreferencesTest, AFolderThatCannotBeMadeFallsBackToMemory) {
  testing::TempDir dir;
  // The temporary stream is closed at the end of this statement, so the file exists before the
  // store tries to make a folder of that name. Unlike a permission bit, this obstacle also stops
  // root.
  std::ofstream(dir / "blocker") << "a file where the folder should be";
  CapturedLog log;
  SqlitePreferences prefs(dir / "blocker" / "prefs.db");
  EXPECT_TRUE(prefs.inMemory());
  EXPECT_THAT(log.all(), HasSubstr("in memory"));
  EXPECT_TRUE(prefs.setInt("k", 1));
  EXPECT_EQ(prefs.getInt("k"), 1);
}

int countEntriesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    n += entry.path().filename().string().rfind(prefix, 0) == 0;
  }
  return n;
}

// Another connection that holds the store file under an exclusive lock until released.
class ExclusiveHolder {
 public:
  explicit ExclusiveHolder(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // The locking mode matters as much as the transaction: in WAL mode BEGIN EXCLUSIVE alone still
    // lets other connections read. The SELECT needs the prefs table, so a store must have created
    // the file first, or holding() is false.
    ok_ = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                       nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ExclusiveHolder() { release(); }
  bool holding() const { return ok_ && db_; }
  // In exclusive locking mode COMMIT does not give up the file lock; closing the connection does.
  // Clearing the pointer makes a second call harmless, as when the destructor runs after an
  // explicit release.
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST(SqlitePreferencesTest, AStoreHeldByAnotherConnectionIsWaitedForAndNeverMovedAside) {
  testing::TempDir dir;
  const auto file = dir / "prefs.db";
  {
    SqlitePreferences prefs(file);
    ASSERT_TRUE(prefs.setInt("coins", 5));
  }
  {
    // Held past a short time-out: this run keeps its values in memory, the file is untouched.
    ExclusiveHolder holder(file);
    ASSERT_TRUE(holder.holding());
    CapturedLog log;
    SqlitePreferences prefs(file, 200);
    EXPECT_TRUE(prefs.inMemory());
    EXPECT_THAT(log.all(), HasSubstr("held by another program"));
    EXPECT_EQ(prefs.getInt("coins", -1), -1);
    EXPECT_TRUE(prefs.setInt("coins", 6));  // kept for this run only
  }
  EXPECT_EQ(countEntriesStartingWith(dir.path(), "prefs.db.corrupt-"), 0);
  {
    SqlitePreferences prefs(file);
    EXPECT_FALSE(prefs.inMemory());
    // Reads 5, not the 6 set above, so the values kept in memory were never written back to the
    // file.
    EXPECT_EQ(prefs.getInt("coins", -1), 5);
  }
  {
    // Let go within the time-out: the store opens its file.
    ExclusiveHolder holder(file);
    ASSERT_TRUE(holder.holding());
    // The constructor below runs while this thread sleeps, so it has to be still waiting when the
    // lock goes after 300 ms. The store's default time-out must therefore stay longer than that.
    std::thread releaser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      holder.release();
    });
    SqlitePreferences prefs(file);
    releaser.join();
    EXPECT_FALSE(prefs.inMemory());
    EXPECT_EQ(prefs.getInt("coins", -1), 5);
  }
}

TEST(SqlitePreferencesTest, AWholeNumberBeyondIntUnderAnIntKeyReadsAsTheDefault) {
  testing::TempDir dir;
  const auto file = dir / "prefs.db";
  { SqlitePreferences create(file); }
  {
    // Another program writes 64-bit numbers where ints belong.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // 4294967301 is 2^32 + 5, so cutting it to 32 bits would give 5. -2147483649 is one below the
    // smallest int and would wrap to 2147483647. The other two rows are the exact limits and must
    // still be read.
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs(key, type, value) VALUES('big', 0, 4294967301),"
                           " ('low', 0, -2147483649), ('max', 0, 2147483647), ('min', 0, -2147483648)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  CapturedLog log;
  SqlitePreferences prefs(file);
  EXPECT_EQ(prefs.getInt("big", 7), 7);  // not 5, its lower 32 bits
  EXPECT_EQ(prefs.getInt("low", 7), 7);
  // One message for each of the two reads that did not fit, and none from opening the store.
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.all(), HasSubstr("does not fit"));
  EXPECT_EQ(prefs.getInt("max"), 2147483647);
  EXPECT_EQ(prefs.getInt("min"), -2147483647 - 1);
}

TEST(PreferenceFilesTest, StoresAndTheirFoldersAreForTheOwnerOnly) {
  testing::TempDir dir;
  const mode_t oldMask = umask(0);  // so that only the client's own modes decide
  {
    SqlitePreferences plain(dir / "a" / "b" / "prefs.db");
    EncryptedPreferences secure(dir / "c" / "secure.db", dir / "d" / "secure.key");
    EXPECT_TRUE(plain.setInt("k", 1));
    EXPECT_TRUE(secure.setInt("k", 1));
    // The files exist by now, so the mask goes back before the first ASSERT, which could leave the
    // test early and pass a zero mask on to later tests.
    umask(oldMask);
    for (const char* name : {"a", "a/b", "c", "d"}) {
      struct stat st {};
      ASSERT_EQ(stat((dir.path() / name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mode & 0777, 0700u) << name;
    }
    // Checked while both stores are open, because SQLite removes the -wal and -shm files when the
    // last connection closes.
    for (const char* name : {"a/b/prefs.db", "a/b/prefs.db-wal", "a/b/prefs.db-shm", "c/secure.db",
                             "c/secure.db-wal", "d/secure.key"}) {
      struct stat st {};
      ASSERT_EQ(stat((dir.path() / name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
  }
  umask(oldMask);
}

TEST(EncryptedPreferencesTest, ValuesAreSealedAndKeyFileIsOwnerOnly) {
  testing::TempDir dir;
  {
    EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
    ASSERT_TRUE(secure.usable());
    EXPECT_TRUE(secure.setString("token", "s3cr3t-t0ken"));
    EXPECT_TRUE(secure.setInt("pin", 1234));
    EXPECT_TRUE(secure.setFloat("ratio", 0.5f));
  }
  struct stat st {};
  ASSERT_EQ(stat((dir / "secure.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  // Nothing of the value is in the clear in the store's files.
  std::string raw;
  // The -wal file may be gone after the close; a stream that failed to open simply adds nothing to
  // raw.
  for (const char* name : {"secure.db", "secure.db-wal"}) {
    std::ifstream in(dir / name, std::ios::binary);
    raw += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(raw.find("s3cr3t-t0ken"), std::string::npos);

  EncryptedPreferences again(dir / "secure.db", dir / "secure.key");
  EXPECT_EQ(again.getString("token"), "s3cr3t-t0ken");
  EXPECT_EQ(again.getInt("pin"), 1234);
  EXPECT_FLOAT_EQ(again.getFloat("ratio"), 0.5f);
  EXPECT_EQ(again.getString("pin", "none"), "none");  // another type does not open
  EXPECT_TRUE(again.hasKey("token"));
}

TEST(EncryptedPreferencesTest, AValueThatFailsToDecryptReadsAsMissing) {
  testing::TempDir dir;
  {
    EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
    secure.setString("a", "value of a");
    secure.setString("b", "value of b");
  }
  {
    // Tamper in the underlying store: flip a byte of a, copy b's sealed value under "c".
    SqlitePreferences raw(dir / "secure.db");
    std::string a = raw.getString("a");
    a[a.size() / 2] ^= 1;
    raw.setString("a", a);
    // The sealed bytes of b are copied unchanged, so the only thing wrong with "c" is its name.
    // That it reads as missing below shows a sealed value is tied to the key it was stored under.
    raw.setString("c", raw.getString("b"));
  }
  EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
  EXPECT_EQ(secure.getString("a", "missing"), "missing");
  // The row for "a" is still in the underlying store, so hasKey has to depend on the value opening
  // and not just on the row being there.
  EXPECT_FALSE(secure.hasKey("a"));
  EXPECT_EQ(secure.getString("c", "missing"), "missing");
  EXPECT_EQ(secure.getString("b"), "value of b");

  // Another key file: nothing opens.
  EncryptedPreferences otherKey(dir / "secure.db", dir / "other.key");
  EXPECT_EQ(otherKey.getString("b", "missing"), "missing");
}

// The key file can be read but holds 5 bytes where a key has 32, so the key itself is known to be
// unusable and a new one is made. Trouble in reaching the file is treated differently, as the
// tests below show.
TEST(EncryptedPreferencesTest, ADamagedKeyFileIsReplaced) {
  testing::TempDir dir;
  {
    std::ofstream out(dir / "secure.key");
    out << "short";
  }
  CapturedLog log;
  EncryptedPreferences secure(dir / "secure.db", dir / "secure.key");
  EXPECT_TRUE(secure.usable());
  EXPECT_THAT(log.all(), HasSubstr("damaged"));
  EXPECT_TRUE(secure.setInt("n", 5));
  EXPECT_EQ(secure.getInt("n"), 5);
  EXPECT_EQ(std::filesystem::file_size(dir / "secure.key"), 32u);
}

// Key-file troubles that say nothing about the key itself: the store must neither replace the key
// nor write anything, and the values must open again once the trouble is gone.
struct KeyFileTrouble {
  const char* name;
  std::function<void(const std::filesystem::path& key)> cause;
  // Must undo cause exactly, since the key file is compared byte for byte afterwards.
  std::function<void(const std::filesystem::path& key)> mend;
  bool needsUnprivileged;  // permissions mean nothing to root
};

// Stores a value, breaks access to the key file, checks that the store refuses all work, then
// repairs the file and reads the value back. The ASSERTs return from this function only, so a
// caller has to look at the recorded failures.
void checkKeyFileTrouble(const KeyFileTrouble& trouble, const std::filesystem::path& dir) {
  const auto db = dir / "secure.db";
  const auto key = dir / "secure.key";
  {
    EncryptedPreferences secure(db, key);
    ASSERT_TRUE(secure.setString("token", "t0k"));
  }
  std::ifstream in(key, std::ios::binary);
  const std::string keyBytes(std::istreambuf_iterator<char>(in), {});
  trouble.cause(key);
  {
    std::vector<LogLevel> levels;
    // A sink of its own, because the level is what counts here and CapturedLog does not keep it.
    // It is reset right after the opening, so the list holds just what the constructor logged:
    // exactly one error.
    setLogSink([&](LogLevel level, std::string_view) { levels.push_back(level); });
    EncryptedPreferences secure(db, key);
    resetLogSink();
    EXPECT_FALSE(secure.usable());
    EXPECT_EQ(levels, std::vector<LogLevel>{LogLevel::Error});
    EXPECT_EQ(secure.getString("token", "missing"), "missing");
    EXPECT_FALSE(secure.hasKey("token"));
    // Writes and deletes must report failure, not just do nothing, and the final read of "t0k"
    // proves that none of them reached the database.
    EXPECT_FALSE(secure.setString("token", "other"));
    EXPECT_FALSE(secure.deleteKey("token"));
    EXPECT_FALSE(secure.deleteAll());
  }
  EXPECT_EQ(countEntriesStartingWith(dir, "secure.key.bad-"), 0);
  trouble.mend(key);
  std::ifstream again(key, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), keyBytes);
  EncryptedPreferences secure(db, key);
  EXPECT_EQ(secure.getString("token", "missing"), "t0k");
}

TEST(EncryptedPreferencesTest, AKeyFileThatCannotBeReadIsNeverReplaced) {
  namespace fs = std::filesystem;
  auto aside = [](const fs::path& key) { return fs::path(key.string() + ".real"); };
  const std::vector<KeyFileTrouble> troubles = {
      {"a symbolic link in its place",
       [&](const fs::path& key) {
         fs::rename(key, aside(key));
         // The link leads to the intact key, so a store that followed it would open normally; the
         // test expects the link itself to be refused.
         fs::create_symlink(aside(key), key);
       },
       [&](const fs::path& key) {
         // Removes the link and not the file it points to, so the real key is still there to be
         // moved back.
         fs::remove(key);
         fs::rename(aside(key), key);
       },
       false},
      {"a folder in its place",
       [&](const fs::path& key) {
         fs::rename(key, aside(key));
         fs::create_directory(key);
       },
       [&](const fs::path& key) {
         fs::remove(key);
         fs::rename(aside(key), key);
       },
       false},
      {"no permission to read it", [](const fs::path& key) { chmod(key.c_str(), 0); },
       [](const fs::path& key) { chmod(key.c_str(), 0600); }, true},
  };
  for (const auto& trouble : troubles) {
    SCOPED_TRACE(trouble.name);
    testing::TempDir dir;
    if (!trouble.needsUnprivileged || geteuid() != 0) {
      checkKeyFileTrouble(trouble, dir.path());
      continue;
    }
    // As root, run the case as an ordinary user in a child process.
    const uid_t nobody = 65534;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The order matters: the folder is handed over while the process is still root, and the
      // group is changed before the user, because after setuid there is no right left to do
      // either.
      bool dropped =
          chown(dir.path().c_str(), nobody, nobody) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
      if (dropped) checkKeyFileTrouble(trouble, dir.path());
      // _exit skips destructors and the rest of the test run, so the child does not delete the
      // folder the parent still owns. Failures recorded in the child are invisible to the parent,
      // so the exit code carries them: 0 passed, 1 failed, 3 could not change user.
      _exit(!dropped ? 3 : ::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that died from a signal has no exit code to read, so that case fails here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "(3: could not become an ordinary user)";
  }
}

}  // namespace
}  // namespace bingo::engine
