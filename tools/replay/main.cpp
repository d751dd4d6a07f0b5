// bingo-replay: re-runs recorded rounds headlessly and says whether each claimed result is what
// its action log produces.
#include <simdjson.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/command_line.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/round_replayer.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-replay [--jsonl] [--bench] [FILE]\n"
    "  Reads recorded rounds (JSON objects; with --jsonl one per line) from FILE, or from standard\n"
    "  input when FILE is absent or \"-\", replays each and writes one verdict object per round.\n"
    "  --bench   after the results, one line on standard error with the speed\n"
    "Exit status: 0 when every round was read (whatever the verdicts), 2 when the input cannot be\n"
    "read as JSON objects.\n";

struct Options {
  bool jsonl = false;
  bool bench = false;
  std::string file = "-";
};

class Batch {
 public:
  explicit Batch(bool progress) : progress_(progress), start_(Clock::now()), lastShown_(start_) {}

  void run(simdjson::dom::element round) {
    bingo::tools::ReplayVerdict verdict;
    std::string error;
    if (bingo::tools::ReadReplayCase(round, case_, error)) {
      verdict = replayer_.Verify(case_);
    } else {
      verdict.kind = bingo::tools::ReplayVerdict::Kind::Invalid;
      verdict.reason = error;
    }
    std::string line = verdict.ToJson();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    ++rounds_;
    if (progress_ && rounds_ % 1000 == 0) {
      auto now = Clock::now();
      if (now - lastShown_ > std::chrono::seconds(1)) {
        std::fprintf(stderr, "\rbingo-replay: %zu rounds verified", rounds_);
        lastShown_ = now;
        shownProgress_ = true;
      }
    }
  }

  void finish(bool bench) {
    if (shownProgress_) std::fputc('\n', stderr);
    std::fflush(stdout);
    if (!bench) return;
    double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    double perSecond = seconds > 0 ? static_cast<double>(rounds_) / seconds : 0;
    double micros = rounds_ ? seconds * 1e6 / static_cast<double>(rounds_) : 0;
    std::fprintf(stderr, "bench: %zu rounds, %.0f rounds/s, %.2f us/round\n", rounds_, perSecond, micros);
  }

 private:
  using Clock = std::chrono::steady_clock;
  bingo::tools::RoundReplayer replayer_;
  bingo::tools::ReplayCase case_;
  bool progress_;
  std::size_t rounds_ = 0;
  Clock::time_point start_, lastShown_;
  bool shownProgress_ = false;
};

int fail(const std::string& reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "bingo-replay: %s\n", reason.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  auto common = bingo::engine::parseCommonOptions(argc, argv);
  if (!common.error.empty()) return fail(common.error);
  Options options;
  bool fileGiven = false;
  for (const std::string& arg : common.rest) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--jsonl") {
      options.jsonl = true;
    } else if (arg == "--bench") {
      options.bench = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return fail("unknown option " + arg + " (see --help)");
    } else if (fileGiven) {
      return fail("one input file at most (see --help)");
    } else {
      options.file = arg;
      fileGiven = true;
    }
  }

  simdjson::padded_string input;
  if (options.file == "-") {
    std::string all((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    input = simdjson::padded_string(all);
  } else if (simdjson::padded_string::load(options.file).get(input)) {
    return fail("cannot read " + options.file);
  }

  Batch batch(isatty(STDERR_FILENO) != 0);
  simdjson::dom::parser parser;
  if (options.jsonl) {
    std::string_view text(input.data(), input.size());
    std::size_t lineNo = 0;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
      ++lineNo;
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      simdjson::dom::element doc;
      if (auto err = parser.parse(line.data(), line.size()).get(doc)) {
        batch.finish(false);
        return fail("line " + std::to_string(lineNo) + " is not JSON: " + simdjson::error_message(err));
      }
      if (!doc.is_object()) {
        batch.finish(false);
        return fail("line " + std::to_string(lineNo) + " is not a JSON object");
      }
      batch.run(doc);
    }
  } else {
    simdjson::dom::document_stream stream;
    if (auto err = parser.parse_many(input).get(stream))
      return fail(std::string("input: ") + simdjson::error_message(err));
    std::size_t index = 0;
    for (auto result : stream) {
      ++index;
      simdjson::dom::element doc;
      if (auto err = result.get(doc)) {
        batch.finish(false);
        return fail("object " + std::to_string(index) + " is not JSON: " + simdjson::error_message(err));
      }
      if (!doc.is_object()) {
        batch.finish(false);
        return fail("object " + std::to_string(index) + " is not a JSON object");
      }
      batch.run(doc);
    }
  }
  batch.finish(options.bench);
  return 0;
}
