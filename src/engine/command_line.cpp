/*
 * Splits the command line into the shared home option and everything else, stopping at the first
 * malformed option with error set.
 */
#include "engine/command_line.h"

#include <string_view>

#include "engine/paths.h"

namespace bingo::engine {

CommonOptions parseCommonOptions(int argc, char** argv) {
  CommonOptions out;
  const std::string_view option = AppPaths::kHomeOption;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == option) {
      if (i + 1 >= argc) {
        out.error = "--home needs a folder";
        return out;
      }
      // Takes the next argument whatever it looks like and steps past it, so it never reaches
      // rest.
      out.home = argv[++i];
    } else if (arg.substr(0, option.size() + 1) == std::string(option) + "=") {
      out.home = std::string(arg.substr(option.size() + 1));
    } else {
      out.rest.emplace_back(arg);
      continue;
    }
    // An empty folder would quietly fall back to the user's real folders.
    if (out.home->empty()) {
      out.error = "--home needs a folder, not an empty text";
      return out;
    }
  }
  return out;
}

}  // namespace bingo::engine
