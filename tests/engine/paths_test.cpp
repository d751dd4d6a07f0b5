/*
 * Checks where the client puts its data and cache folders, how the home option is taken out of the
 * command line, and which modes new folders get. The path tests change real environment variables
 * of the process, so a guard object records the old values and restores them when the test ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "engine/command_line.h"
#include "engine/paths.h"
#include "tests/support/temp_dir.h"

namespace bingo::engine {
namespace {

// Sets environment variables for one test and puts the old values back after it.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // An unset variable is saved as no value, which differs from one set to an empty string.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard() {
    // Undone newest first: a variable set twice, such as XDG_DATA_HOME here, passes through its
    // middle value and ends at the one it had before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AppPathsTest, XdgFoldersThenTheHomeVariableThenTheOption) {
  EnvGuard env;
  env.set("BINGO_HOME", nullptr);
  env.set("HOME", "/home/player");
  env.set("XDG_DATA_HOME", nullptr);
  // A relative path here is passed over, and the cache folder falls back to the one below HOME.
  env.set("XDG_CACHE_HOME", "relative/ignored");
  auto p = AppPaths::resolve();
  EXPECT_EQ(p.dataDir, "/home/player/.local/share/bingo-client");
  EXPECT_EQ(p.cacheDir, "/home/player/.cache/bingo-client");

  env.set("XDG_DATA_HOME", "/xdg/data");
  env.set("XDG_CACHE_HOME", "/xdg/cache");
  p = AppPaths::resolve();
  EXPECT_EQ(p.dataDir, "/xdg/data/bingo-client");
  EXPECT_EQ(p.cacheDir, "/xdg/cache/bingo-client");

  env.set("BINGO_HOME", "/tmp/bingo-home");
  p = AppPaths::resolve();
  EXPECT_EQ(p.dataDir, "/tmp/bingo-home/data");
  EXPECT_EQ(p.cacheDir, "/tmp/bingo-home/cache");

  // BINGO_HOME is still set at this point, so the result shows that an explicit folder outranks
  // it.
  p = AppPaths::resolve(std::string("/opt/other"));
  EXPECT_EQ(p.dataDir, "/opt/other/data");
}

TEST(CommonOptionsTest, HomeOptionIsTakenOutInBothForms) {
  const char* argv1[] = {"prog", "--jsonl", "--home", "/h1", "file"};
  auto o = parseCommonOptions(5, const_cast<char**>(argv1));
  EXPECT_EQ(o.home, "/h1");
  EXPECT_EQ(o.rest, (std::vector<std::string>{"--jsonl", "file"}));

  const char* argv2[] = {"prog", "--home=/h2"};
  EXPECT_EQ(parseCommonOptions(2, const_cast<char**>(argv2)).home, "/h2");

  // A missing or empty folder is refused rather than falling back to the real folders.
  const std::vector<std::vector<const char*>> refused = {
      {"prog", "--home"}, {"prog", "--home", ""}, {"prog", "--home="}, {"prog", "x", "--home", "", "y"}};
  for (auto argv : refused) {
    auto parsed = parseCommonOptions(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
    EXPECT_FALSE(parsed.error.empty()) << argv.size();
  }
}

TEST(AppPathsTest, FoldersAreMadeForTheOwnerOnly) {
  testing::TempDir dir;
  const mode_t oldMask = umask(0);  // so that only the client's own modes decide
  AppPaths paths{dir / "new" / "deep" / "data", dir / "new" / "cache"};
  EXPECT_TRUE(paths.ensure());
  umask(oldMask);
  // Parent folders made along the way are checked too, not just the two that were asked for.
  for (const char* sub : {"new", "new/deep", "new/deep/data", "new/cache"}) {
    struct stat st {};
    ASSERT_EQ(stat((dir.path() / sub).c_str(), &st), 0) << sub;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
  }
}

}  // namespace
}  // namespace bingo::engine
