// bingo-replay: re-runs recorded rounds headlessly and says whether each claimed result is what
// its action log produces.
#include <fcntl.h>
#include <simdjson.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/command_line.h"
#include "tools/replay/input_objects.h"
#include "replay/replay_input.h"
#include "replay/round_replayer.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-replay [--jsonl] [--bench] [FILE]\n"
    "  Reads recorded rounds (JSON objects in any layout; with --jsonl one per line, blank lines\n"
    "  skipped) from FILE, or from standard input when FILE is absent or \"-\", replays each and\n"
    "  writes one verdict object per round, in order: with --jsonl, output line k answers the k-th\n"
    "  line that is not blank. A round that cannot be read, or whose claimed result lacks its\n"
    "  score, grid or achieve, or that holds a member twice, is \"invalid\"; a record the round\n"
    "  refuses is a \"mismatch\" naming it (with a null result).\n"
    "  --bench   after the results, one line on standard error with the speed\n"
    "Exit status: 0 when every round got its verdict (whatever the verdicts); 2 when the input or\n"
    "the output failed, an object was cut off at the end of the input, or (without --jsonl) the\n"
    "input holds something that is not a JSON object.\n";

struct Options {
  bool jsonl = false;
  bool bench = false;
  std::string file = "-";
};

// Verdict lines, written in blocks; any write error is kept for the exit status.
class Output {
 public:
  // Verdicts gather until the buffer reaches 65536 bytes, which saves a system call per round. A
  // write error therefore shows up only at a flush, possibly many rounds after the verdict it
  // concerns.
  void add(const bingo::replay::ReplayVerdict& verdict) {
    verdict.AppendJson(buffer_);
    buffer_ += '\n';
    if (buffer_.size() >= (1u << 16)) flush();
  }
  // write may take only part of the buffer, so the loop goes on from at: if 40000 of 65536 bytes
  // went out, the next call offers the other 25536. The first error is kept for good, and later
  // flushes then drop their text without writing.
  bool flush() {
    std::size_t at = 0;
    while (at < buffer_.size() && error_.empty()) {
      ssize_t n = ::write(STDOUT_FILENO, buffer_.data() + at, buffer_.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? std::strerror(errno) : "nothing written";
        break;
      }
      at += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return error_.empty();
  }
  const std::string& error() const { return error_; }

 private:
  std::string buffer_;
  std::string error_;
};

// Turns each input item into exactly one verdict, through run or invalid, both ending in emit. The
// parser, text buffer, replayer and case are members so that their memory can be reused from round
// to round; a Batch thus handles one round at a time.
class Batch {
 public:
  Batch(Output& out, bool progress)
      : out_(out), progress_(progress), start_(Clock::now()), lastShown_(start_) {}

  // One object's text; where names it in the reason when it is not JSON.
  void run(std::string_view text, const std::string& where) {
    // The records are read straight from the text; the tree holds the rest, with an empty list
    // in their place. A copy with the padding the parser reads past the end.
    bingo::replay::TextSpan span;
    const bool operationsRead = bingo::replay::ReadOperationsText(text, case_.operations, span);
    padded_.clear();
    if (operationsRead) {
      // The 2 is the length of "[]". For {"operations":[1,2],"x":3}, 26 bytes with a list of 5,
      // the shortened text has 26 - 5 + 2 = 23 bytes, and the padding is reserved on top.
      padded_.reserve(text.size() - (span.end - span.begin) + 2 + simdjson::SIMDJSON_PADDING);
      padded_.append(text.substr(0, span.begin)).append("[]").append(text.substr(span.end));
    } else {
      padded_.reserve(text.size() + simdjson::SIMDJSON_PADDING);
      padded_.assign(text);
    }
    bingo::replay::ReplayVerdict verdict;
    std::string error;
    simdjson::dom::element round;
    // The false tells simdjson not to make its own padded copy. It may then read SIMDJSON_PADDING
    // bytes past the end, which is why both branches above reserve that room.
    if (auto err = parser_.parse(padded_.data(), padded_.size(), false).get(round)) {
      invalid(where + " is not JSON: " + simdjson::error_message(err));
      return;
    }
    // operationsRead tells the reader that case_.operations is already filled, so the empty list
    // standing in the tree is not taken for the round's records.
    if (bingo::replay::ReadReplayCase(round, case_, error, operationsRead)) {
      verdict = replayer_.Verify(case_);
    } else {
      verdict.kind = bingo::replay::ReplayVerdict::Kind::Invalid;
      verdict.reason = error;
    }
    emit(verdict);
  }
  void invalid(const std::string& reason) {
    bingo::replay::ReplayVerdict verdict;
    verdict.kind = bingo::replay::ReplayVerdict::Kind::Invalid;
    verdict.reason = reason;
    emit(verdict);
  }
  void finish(bool bench) {
    // The progress line is redrawn with a carriage return and has no line end; this closes it
    // before anything else is printed.
    if (shownProgress_) std::fputc('\n', stderr);
    out_.flush();
    if (!bench) return;
    // The time runs from construction to after the last flush, so it includes reading and writing.
    // Invalid rounds count too. 5000 rounds in 2 seconds give 2500 rounds/s and 400 us/round.
    double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    double perSecond = seconds > 0 ? static_cast<double>(rounds_) / seconds : 0;
    double micros = rounds_ ? seconds * 1e6 / static_cast<double>(rounds_) : 0;
    std::fprintf(stderr, "bench: %zu rounds, %.0f rounds/s, %.2f us/round\n", rounds_, perSecond, micros);
  }

 private:
  void emit(const bingo::replay::ReplayVerdict& verdict) {
    out_.add(verdict);
    ++rounds_;
    // The clock is read only every 1000 rounds, and the line is redrawn only if more than a second
    // has passed since the last time.
    if (progress_ && rounds_ % 1000 == 0) {
      auto now = Clock::now();
      if (now - lastShown_ > std::chrono::seconds(1)) {
        std::fprintf(stderr, "\rbingo-replay: %zu rounds verified", rounds_);
        lastShown_ = now;
        shownProgress_ = true;
      }
    }
  }

  using Clock = std::chrono::steady_clock;
  Output& out_;
  simdjson::dom::parser parser_;
  std::string padded_;
  bingo::replay::RoundReplayer replayer_;
  bingo::replay::ReplayCase case_;
  bool progress_;
  std::size_t rounds_ = 0;
  // start_ must stay declared before lastShown_, which is initialised from it; members are
  // initialised in declaration order.
  Clock::time_point start_, lastShown_;
  bool shownProgress_ = false;
};

int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-replay: %s\n", reason.c_str());
  return 2;
}

}  // namespace

// Reads the options, then feeds each item of the input to the batch until the input ends or a read
// or write fails. Mismatched and invalid rounds do not change the exit status.
int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a write error to report, not a silent death
  auto common = bingo::engine::parseCommonOptions(argc, argv);
  if (!common.error.empty()) return fail(common.error);
  Options options;
  bool fileGiven = false;
  for (const std::string& arg : common.rest) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      // The help may still sit in the stdio buffer, so a failed write is known only after the
      // flush.
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("cannot write the help");
    }
    if (arg == "--jsonl") {
      options.jsonl = true;
    } else if (arg == "--bench") {
      options.bench = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return fail("unknown option " + arg + " (see --help)");
    } else if (fileGiven) {
      // An explicit "-" counts as the input file, so "- rounds.json" is refused too.
      return fail("one input file at most (see --help)");
    } else {
      options.file = arg;
      fileGiven = true;
    }
  }

  int fd = STDIN_FILENO;
  if (options.file != "-") {
    fd = ::open(options.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot read " + options.file + ": " + std::strerror(errno));
  }
  const std::string source = options.file == "-" ? "standard input" : options.file;

  Output out;
  Batch batch(out, isatty(STDERR_FILENO) != 0);
  bingo::tools::InputObjects input(fd, options.jsonl, bingo::replay::kMaxRoundBytes);
  const char* unit = options.jsonl ? "line " : "object ";
  int status = 0;
  for (;;) {
    bingo::tools::InputObjects::Item item = input.Next();
    if (item.kind == bingo::tools::InputObjects::Kind::End) break;
    if (item.kind == bingo::tools::InputObjects::Kind::Object) {
      batch.run(item.text, unit + std::to_string(item.number));
    } else if (item.kind == bingo::tools::InputObjects::Kind::Unreadable) {
      // An unreadable item still writes a verdict; skipping it would shift every later output line
      // against its input line.
      batch.invalid(item.why);
    } else {
      // A cut-off object still gets its verdict, and the run reports that input was lost.
      if (item.why.rfind("the input ends inside", 0) == 0) batch.invalid(item.why);
      // The test above compares the start of the message, so its wording must agree with what
      // InputObjects reports. The loop ends here, but the verdicts gathered so far are still
      // written by finish.
      status = fail(source + ": " + item.why);
      break;
    }
    if (!out.error().empty()) break;
  }
  // Must come before the error check below: a run with little output does its first write here,
  // and a closed or full output would otherwise go unnoticed. No speed is shown for a run cut
  // short by an input failure.
  batch.finish(options.bench && status == 0);
  if (!out.error().empty()) return fail("cannot write the verdicts: " + out.error());
  return status;
}
