#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bingo::engine {

// The options every executable shares. "--home DIR" (or "--home=DIR") is taken out; the other
// arguments are left in order for the executable's own parsing.
struct CommonOptions {
  std::optional<std::string> home;
  std::vector<std::string> rest;
  std::string error;  // set when an option is malformed
};

CommonOptions parseCommonOptions(int argc, char** argv);

}  // namespace bingo::engine
