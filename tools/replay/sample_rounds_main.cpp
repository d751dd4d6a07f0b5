// bingo-sample-rounds: writes recorded sample rounds (JSON lines) for the replay verifier, or
// checks them against it at once.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/command_line.h"
#include "replay/replay_input.h"
#include "replay/round_replayer.h"
#include "tools/replay/random_rounds.h"
#include "tools/replay/sample_batch.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-sample-rounds [--count N] [--seed S] [--random] [--without-ticks] [--check]\n"
    "  Plays N rounds headlessly at 30 frames a second (default 100; N from 1) and writes each as\n"
    "  one JSON line for bingo-replay --jsonl, as it is played.\n"
    "  --seed S   the seed of the rounds, 0 to 18446744073709551615 (default 1)\n"
    "  --random   random tunings (skill factors rising, falling and equal, costs, times), ball\n"
    "             cadences from 1.2 s to 3 s, no room, normal rooms and speed rounds, and every\n"
    "             behaviour of the sample player; without it, the sample batch of one tuning\n"
    "  --without-ticks  leave out input_ticks (the step of each input), as clients that do not\n"
    "             write it do: the verifier then searches for the ticks the log leaves open\n"
    "  --check    verify each round at once instead of writing it: one line per round that does\n"
    "             not match, then a summary with the replays a round took; exit status 1 when any\n"
    "             did not match\n"
    "Exit status: 0 done, 1 a round did not match (--check), 2 bad arguments or output failed.\n";

// A whole decimal number that fits 64 bits: no sign, no wrapping.
bool number(const std::string& text, std::uint64_t& out) {
  // The digit test comes first because strtoull itself accepts leading spaces and a sign, and
  // would turn "-1" into 18446744073709551615. Empty text needs its own test, since
  // find_first_not_of finds nothing wrong in it.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoull reports overflow only through errno and doesn't clear an older value, so a stale
  // error would reject a good number. 18446744073709551616 gives ERANGE and is refused; out has
  // been overwritten by then, so callers must not use it after false.
  errno = 0;
  char* end = nullptr;
  out = std::strtoull(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

int fail(const std::string& reason) {
  // Hands back the exit status, so that main can report and leave in one return statement.
  std::fprintf(stderr, "bingo-sample-rounds: %s\n", reason.c_str());
  return 2;
}

// n / of with two decimals.
std::string perRound(std::uint64_t n, std::uint64_t of) {
  // Room enough for the largest quotient: 20 digits, the point, two decimals and the terminator
  // take 24 bytes. A zero divisor, as when no round could be played, prints 0.00; 7 of 2 prints
  // 3.50.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", of ? static_cast<double>(n) / static_cast<double>(of) : 0.0);
  return text;
}

bool write(const std::string& line) {
  // With an element size of 1 the result counts bytes, so a short write shows up as false. Output
  // is buffered, so true doesn't yet mean that the bytes have left the process; main flushes at
  // the end for that.
  return std::fwrite(line.data(), 1, line.size(), stdout) == line.size();
}

}  // namespace

int main(int argc, char** argv) {
  auto common = bingo::engine::parseCommonOptions(argc, argv);
  if (!common.error.empty()) return fail(common.error);
  std::uint64_t count = 100, seed = 1;
  bool random = false, check = false, withoutTicks = false;
  for (std::size_t i = 0; i < common.rest.size(); ++i) {
    const std::string& arg = common.rest[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("cannot write the help");
    }
    bool ok = true;
    if (arg == "--random") {
      random = true;
    } else if (arg == "--without-ticks") {
      withoutTicks = true;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--count" && i + 1 < common.rest.size()) {
      // Stepping i onto the value also makes the error below name the value: "--count 0" complains
      // about '0'. A "--count" with nothing after it falls through to the last branch and is named
      // itself.
      ok = number(common.rest[++i], count) && count > 0;
    } else if (arg == "--seed" && i + 1 < common.rest.size()) {
      ok = number(common.rest[++i], seed);
    } else {
      ok = false;
    }
    if (!ok) return fail("bad argument '" + common.rest[i] + "' (see --help)");
  }

  // Both generators live outside the loop, so their state carries on from round to round; created
  // inside it, they would restart from the seed each time. Only one of them is drawn from in a
  // run, depending on --random.
  bingo::tools::SampleBatch sample(seed);
  bingo::tools::DrawInt draw = bingo::tools::SeededDraw(seed);
  bingo::replay::RoundReplayer replayer;
  bingo::replay::ReplayCase round;
  std::uint64_t played = 0, matched = 0, unplayable = 0, replays = 0, mostReplays = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    std::string error;
    bool ok;
    if (random) {
      bingo::tools::RandomRound r = bingo::tools::DrawRandomRound(draw);
      round = bingo::replay::SamplePlayer::Play(r.entry, r.player, error);
      // Play returns the round itself, so failure is read from the error text. That works only
      // because error is a new, empty string on each pass.
      ok = error.empty();
    } else {
      ok = sample.Next(round, error);
    }
    if (!ok) {
      ++unplayable;
      if (!write("round " + std::to_string(k) + " could not be played: " + error + "\n"))
        return fail(std::string("cannot write: ") + std::strerror(errno));
      continue;
    }
    ++played;
    // Dropped before the branch below, so --check verifies the same round that would otherwise be
    // written.
    if (withoutTicks) round.input_ticks.reset();
    std::string line;
    if (check) {
      bingo::replay::ReplayVerdict v = replayer.Verify(round);
      // Added before the verdict is looked at, so the average and the maximum include rounds that
      // did not match.
      replays += replayer.LastReplays();
      mostReplays = std::max<std::uint64_t>(mostReplays, replayer.LastReplays());
      if (v.kind == bingo::replay::ReplayVerdict::Kind::Match) {
        ++matched;
      } else {
        // The round's JSON follows the reason, so a mismatch can be replayed from the report
        // alone.
        line = "round " + std::to_string(k) + ": " + v.reason + "\n" +
               bingo::replay::ReplayCaseToJson(round) + "\n";
      }
    } else {
      line = bingo::replay::ReplayCaseToJson(round) + "\n";
    }
    // The line is still empty when a checked round matched, and nothing is printed for it.
    if (!line.empty() && !write(line)) return fail(std::string("cannot write: ") + std::strerror(errno));
  }
  // Of 100 rounds with 3 unplayable and 95 matching, this reports 97 played, 95 matched, 2 that
  // did not and 3 that could not be played. The subtraction can't wrap, because matched grows only
  // after played has.
  if (check) {
    std::string summary = std::to_string(played) + " rounds played, " + std::to_string(matched) +
                          " matched, " + std::to_string(played - matched) + " did not, " +
                          std::to_string(unplayable) + " could not be played; " + perRound(replays, played) +
                          " replays a round, at most " + std::to_string(mostReplays) + "\n";
    if (!write(summary)) return fail(std::string("cannot write: ") + std::strerror(errno));
  }
  // Bytes still buffered may fail only here, for example on a full disk; without this check the
  // tool would report success for truncated output.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return fail(std::string("cannot write: ") + std::strerror(errno));
  // An unplayable round fails a check as much as a mismatch does; without --check neither affects
  // the status.
  return check && (matched != played || unplayable > 0) ? 1 : 0;
}
