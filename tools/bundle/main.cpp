// bingo-bundle: packs folders into bundles with their manifest and file list.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "tools/bundle/bundle_packer.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-bundle OUT_DIR NAME=FOLDER [NAME=FOLDER ...]\n"
    "  Packs each FOLDER into the bundle OUT_DIR/NAME (a ZIP archive; NAME such as lua/lua.vbund),\n"
    "  then writes the manifest bundle OUT_DIR/StreamingAssets and OUT_DIR/files.txt (one\n"
    "  \"path|md5\" line per file). The same input always gives byte-identical output.\n";

// Returns 2, the exit code for a wrong command line; main() returns 1 when the packing itself
// fails.
int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-bundle: %s\n", reason.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = bingo::engine::parseCommonOptions(argc, argv);
  if (!options.error.empty()) return fail(options.error);
  // Looked for before the arguments are counted, so that --help works on its own.
  for (const auto& a : options.rest) {
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (options.rest.size() < 2)
    return fail("an output folder and at least one NAME=FOLDER are needed (see --help)");
  std::vector<bingo::tools::BundleSource> bundles;
  // The first argument is the output folder, so the bundles start at 1.
  for (std::size_t i = 1; i < options.rest.size(); ++i) {
    const std::string& arg = options.rest[i];
    // Splits at the first "=", so a folder may contain one but a name cannot.
    // "lua/lua.vbund=src/lua" gives the name "lua/lua.vbund" and the folder "src/lua". Both sides
    // must be non-empty.
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
      return fail("'" + arg + "' is not NAME=FOLDER");
    bundles.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
  }
  std::string error;
  // Progress goes to stderr, as the errors do, which leaves stdout to the help text.
  bool ok = bingo::tools::BundlePacker::Pack(options.rest[0], bundles, error, [](const std::string& line) {
    std::fprintf(stderr, "bingo-bundle: %s\n", line.c_str());
  });
  if (!ok) {
    std::fprintf(stderr, "bingo-bundle: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
