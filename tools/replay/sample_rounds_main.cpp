// bingo-sample-rounds: writes recorded sample rounds (JSON lines) for the replay verifier.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/command_line.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/sample_batch.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-sample-rounds [--count N] [--seed S]\n"
    "  Plays N full sample rounds headlessly (default 100) and writes each as one JSON line for\n"
    "  bingo-replay --jsonl.\n";

bool number(const std::string& text, unsigned long& out) {
  char* end = nullptr;
  out = std::strtoul(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  auto common = bingo::engine::parseCommonOptions(argc, argv);
  unsigned long count = 100, seed = 1;
  for (std::size_t i = 0; i < common.rest.size(); ++i) {
    const std::string& arg = common.rest[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    bool ok = i + 1 < common.rest.size();
    if (arg == "--count" && ok) {
      ok = number(common.rest[++i], count) && count > 0;
    } else if (arg == "--seed" && ok) {
      ok = number(common.rest[++i], seed);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "bingo-sample-rounds: bad argument '%s' (see --help)\n", arg.c_str());
      return 2;
    }
  }
  for (const auto& round : bingo::tools::MakeSampleBatch(count, static_cast<std::uint32_t>(seed))) {
    std::string line = bingo::tools::ReplayCaseToJson(round) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
