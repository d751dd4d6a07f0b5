// Durable writes and the confined data folder against a tampered folder: links planted at the
// temporary file, at the target and on the way never take a write elsewhere.
#include "engine/durable_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "tests/support/temp_dir.h"

namespace bingo::engine {
namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DurableFile, LinksAtTheTemporaryFileTheTargetOrOnTheWayAreNeverWrittenThrough) {
  bingo::testing::TempDir dir;
  const fs::path outside = dir / "outside";
  const fs::path data = dir / "data";
  fs::create_directories(outside);
  fs::create_directories(data / "res");
  std::ofstream(outside / "victim.txt") << "keep";
  fs::create_symlink(outside / "victim.txt", data / "list.txt.tmp");
  fs::create_symlink(outside / "victim.txt", data / "target.txt");
  fs::create_symlink(outside, data / "res/linked");
  std::string error;
  auto folder = ConfinedFolder::Open(data, error);
  ASSERT_TRUE(folder) << error;

  EXPECT_EQ(writeFileDurably(data / "list.txt", "list"), "");
  EXPECT_EQ(writeFileDurably(*folder, "target.txt", "target"), "");
  EXPECT_EQ(writeFileDurably(*folder, "res/linked/inner.txt", "inner"), "");
  EXPECT_EQ(textOf(outside / "victim.txt"), "keep");
  EXPECT_FALSE(fs::exists(outside / "inner.txt"));
  for (const char* path : {"list.txt", "target.txt", "res/linked/inner.txt"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / path))) << path;
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(data / "res/linked")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "list.txt.tmp")));

  // Removing a link removes the link, never what it points to; ".." and absolute paths are refused.
  fs::create_symlink(outside, data / "res/again");
  std::error_code ec;
  UniqueFd res = folder->OpenFolder("res", ConfinedFolder::Walk::Existing, ec);
  ASSERT_TRUE(res);
  EXPECT_FALSE(ConfinedFolder::RemoveAt(res.get(), "again"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "res/again")));
  EXPECT_TRUE(fs::exists(outside / "victim.txt"));
  EXPECT_NE(writeFileDurably(*folder, "../escape.txt", "x"), "");
  EXPECT_NE(writeFileDurably(*folder, "res/../../escape.txt", "x"), "");
  EXPECT_NE(writeFileDurably(*folder, "/escape.txt", "x"), "");
  EXPECT_FALSE(fs::exists(dir / "escape.txt"));
  // A folder that must be there already is refused when a link stands in its place.
  fs::create_symlink(outside, data / "res/third");
  EXPECT_FALSE(folder->OpenFolder("res/third", ConfinedFolder::Walk::Existing, ec));
  EXPECT_FALSE(folder->OpenFolder("res/third", ConfinedFolder::Walk::Make, ec));
}

TEST(LogLines, ControlCharactersFromOutsideAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, 中文 and \\ stay", "plain text, 中文 and \\ stay"},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"tab\there", "tab\\there"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"next line\xc2\x85" "csi\xc2\x9b", "next line\\u0085csi\\u009b"},
  };
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  for (const auto& [in, out] : cases) logLine(LogLevel::Info, in);
  resetLogSink();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].second) << i;
}

}  // namespace
}  // namespace bingo::engine
