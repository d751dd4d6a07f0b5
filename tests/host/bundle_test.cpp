// The bundle format and its packer: deterministic output, manifest and file list, bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/bundle_archive.h"
#include "host/util.h"
#include "tests/support/temp_dir.h"
#include "tools/bundle/bundle_packer.h"

namespace bingo::tools {
namespace {

namespace fs = std::filesystem;

// Packs a small source tree into a bundle and reads it back to check repeatable bytes, the
// manifest, the file list and the refusal of bad input. The fixture builds the tree in a temporary
// folder, including a hidden folder, a hidden file and a link that must stay out of the bundle.
// Output is then loaded whole as raw bytes, either to compare two runs or to open an archive from
// memory. Binary mode matters for this, since digests are taken over those bytes.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& p, const std::string& text) {
  // Makes missing parent folders first, because opening an output stream does not create them.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class BundleTest : public ::testing::Test {
 protected:
  BundleTest() {
    write(dir / "src/Main.lua", "function Main() end");
    write(dir / "src/Logic/Game.lua", "Game = {}");
    write(dir / "src/.hidden/secret.lua", "x");
    write(dir / "src/Logic/.swap", "x");
    // The packer must skip the link whether or not its target exists; creating a symbolic link
    // does not need the target.
    fs::create_symlink("/etc/hostname", dir / "src/link.lua");
  }
  // Reports the packer's reason and also returns the outcome, so a caller can stop at once with
  // ASSERT_TRUE when there is no output to look at.
  bool pack(const fs::path& out) {
    std::string error;
    bool ok = BundlePacker::Pack(out, {{"lua/lua.vbund", dir / "src"}}, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  bingo::testing::TempDir dir;
};

TEST_F(BundleTest, PackingTwiceGivesIdenticalBytesWithManifestAndFileList) {
  ASSERT_TRUE(pack(dir / "a"));
  // Later timestamps on the sources change nothing.
  fs::last_write_time(dir / "src/Main.lua", fs::file_time_type::clock::now() + std::chrono::hours(5));
  ASSERT_TRUE(pack(dir / "b"));
  for (const char* f : {"lua/lua.vbund", "StreamingAssets", "files.txt"})
    EXPECT_EQ(slurp(dir / "a" / f), slurp(dir / "b" / f)) << f;

  std::string lines = slurp(dir / "a/files.txt");
  // The list holds one "path|digest" line per file, the manifest before the bundle, and does not
  // name itself.
  EXPECT_EQ(lines, "StreamingAssets|" + host::Util::Md5(slurp(dir / "a/StreamingAssets")) +
                       "\nlua/lua.vbund|" + host::Util::Md5(slurp(dir / "a/lua/lua.vbund")) + "\n");

  std::string error;
  auto bundle = host::BundleArchive::OpenFromMemory(slurp(dir / "a/lua/lua.vbund"), error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Entries(),
            (std::vector<std::string>{"Logic/Game.lua", "Main.lua"}));  // no hidden files, no links
  EXPECT_EQ(bundle->Read("Logic/Game.lua"), "Game = {}");
  EXPECT_FALSE(bundle->Read("Nope.lua"));

  auto manifest = host::BundleArchive::OpenFromMemory(slurp(dir / "a/StreamingAssets"), error);
  ASSERT_TRUE(manifest) << error;
  auto json = nlohmann::json::parse(*manifest->Read("manifest.json"));
  ASSERT_EQ(json["bundles"].size(), 1u);
  EXPECT_EQ(json["bundles"][0]["name"], "lua/lua.vbund");
  // The manifest's digest must be that of the bundle file as written, the same value as in the
  // list.
  EXPECT_EQ(json["bundles"][0]["md5"], host::Util::Md5(slurp(dir / "a/lua/lua.vbund")));
}

TEST_F(BundleTest, BadInputIsRefusedWithAReason) {
  std::string error;
  // Each refusal must also give its own reason, so a case cannot pass by failing for some other
  // cause.
  EXPECT_FALSE(BundlePacker::Pack(dir / "o", {{"../escape.vbund", dir / "src"}}, error));
  EXPECT_NE(error.find("bad bundle name"), std::string::npos);
  EXPECT_FALSE(BundlePacker::Pack(dir / "o", {{"x.vbund", dir / "missing"}}, error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos);
  std::filesystem::create_directories(dir / "empty");
  EXPECT_FALSE(BundlePacker::Pack(dir / "o", {{"e.vbund", dir / "empty"}}, error));
  EXPECT_NE(error.find("no files to pack"), std::string::npos) << error;

  ASSERT_TRUE(pack(dir / "a"));
  std::string bytes = slurp(dir / "a/lua/lua.vbund");
  // An empty input, a bare zip signature with nothing usable after it, and an archive cut in half.
  // A zip archive keeps its directory at the end, so the half has lost it.
  for (std::string broken :
       {std::string(), std::string("PK\3\4 nothing"), bytes.substr(0, bytes.size() / 2)}) {
    EXPECT_FALSE(host::BundleArchive::OpenFromMemory(broken, error)) << broken.size();
  }
  // A damaged entry (its data changed, its directory kept) reads as missing, not as garbage.
  std::string damaged = bytes;
  // "Main.lua" has 8 characters, so this is the first byte after the name. The first match is the
  // entry's local header, as the directory that repeats the name comes after the data.
  std::size_t at = damaged.find("Main.lua") + 8;  // the entry's data follows its local name
  // Exclusive or with a nonzero value is certain to change the byte.
  damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
  auto opened = host::BundleArchive::OpenFromMemory(damaged, error);
  ASSERT_TRUE(opened) << error;
  // The damage must stay confined to its own entry.
  EXPECT_EQ(opened->Read("Logic/Game.lua"), "Game = {}");
  EXPECT_FALSE(opened->Read("Main.lua"));
}

TEST_F(BundleTest, TheToolAnswersHelpAndRefusesBadArguments) {
  // The tool runs through the shell, so its exit status decides: zero for help, nonzero for no
  // arguments or a malformed one.
  EXPECT_EQ(std::system((std::string(BINGO_BUNDLE_TOOL) + " --help > /dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string(BINGO_BUNDLE_TOOL) + " 2> /dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string(BINGO_BUNDLE_TOOL) + " out nonsense 2> /dev/null").c_str()), 0);
}

}  // namespace
}  // namespace bingo::tools
