#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "replay/replay_input.h"
#include "replay/round_replayer.h"
#include "replay/sample_player.h"
#include "tests/replay/replay_fixture.h"
#include "tests/support/temp_dir.h"

namespace bingo::tools {
namespace {

using replay::ReplayCase;
using replay::ReplayCaseToJson;
using replay::kMaxRoundBytes;
using replay::ReplayVerdict;
using replay::SamplePlayer;
using replay::testing::LiveRound;
using ::testing::HasSubstr;

// Runs a tool on input, given as a file argument, or as redirect says ("@" stands for the input
// file), and gives its output and errors.
std::string RunCommand(const std::string& command, const std::string& input, int& status,
                       const std::string& redirect = "") {
  bingo::testing::TempDir dir;
  std::string in = (dir / "in.json").string();
  std::ofstream(in) << input;
  std::string cmd = command + " " + (redirect.empty() ? in : redirect) + " 2>" + (dir / "err").string();
  for (std::size_t at; (at = cmd.find('@')) != std::string::npos;) cmd.replace(at, 1, in);
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = WEXITSTATUS(pclose(p));
  std::ifstream err(dir / "err");
  out += std::string(std::istreambuf_iterator<char>(err), {});
  return out;
}

std::string RunTool(const std::string& args, const std::string& input, int& status,
                    const std::string& redirect = "") {
  return RunCommand(std::string(BINGO_REPLAY_EXE) + " " + args, input, status, redirect);
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
    lines.push_back(out.substr(at, nl - at));
  }
  return lines;
}

TEST(ReplayTool, ABatchGoesOnPastInvalidRounds) {
  ReplayCase live = LiveRound({});
  std::string good = ReplayCaseToJson(live);
  std::string notRecords = good;
  notRecords.replace(notRecords.find("\"operations\":["), 14,
                     "\"operations\":[7,");  // a number among the records
  std::string input = good + "\n{\"gameCfg\":\"{}\"}\n\n" + notRecords + "\n" + good + "\n";
  int status = -1;
  std::string out = RunTool("--jsonl --bench", input, status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
    lines.push_back(out.substr(at, nl - at));
  }
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(lines[0], HasSubstr("\"verdict\":\"match\""));
  EXPECT_THAT(lines[1], HasSubstr("\"verdict\":\"invalid\",\"reason\":\"missing queue"));
  EXPECT_THAT(lines[2],
              HasSubstr("\"verdict\":\"invalid\",\"reason\":\"operations[0] is not [frame, op, arg]"));
  EXPECT_THAT(lines[3], HasSubstr("\"verdict\":\"match\""));
  EXPECT_THAT(lines[4], HasSubstr("bench: 4 rounds"));

  // Without --jsonl the objects may follow each other in any layout.
  out = RunTool("", good + "  " + good, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
}

TEST(ReplayTool, EveryLineGetsItsVerdictLine) {
  const std::string good = ReplayCaseToJson(LiveRound({}));
  int status = -1;
  std::string out = RunTool("--jsonl", good + "\nnot json\n\n   \n[1,2,3]\n" + good, status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[0], HasSubstr("\"verdict\":\"match\""));
  EXPECT_THAT(lines[1], HasSubstr("\"verdict\":\"invalid\",\"reason\":\"line 2 is not JSON"));
  EXPECT_THAT(lines[2], HasSubstr("\"verdict\":\"invalid\",\"reason\":\"the round is not a JSON object"));
  EXPECT_THAT(lines[3], HasSubstr("\"verdict\":\"match\""));  // the last line needs no newline

  // Standard input, from a file and through a pipe, reads the same.
  const std::string two = good + "\n" + good + "\n";
  EXPECT_EQ(RunTool("--jsonl", two, status, "< @"), RunTool("--jsonl", two, status));
  EXPECT_EQ(RunCommand("cat @ | " + std::string(BINGO_REPLAY_EXE), two, status, "-"),
            RunTool("", two, status));
  EXPECT_EQ(status, 0);
}

TEST(ReplayTool, InputLostOrUnreadableIsReportedWithTwo) {
  const std::string good = ReplayCaseToJson(LiveRound({}));
  int status = -1;
  // The last object cut off: it gets its verdict, and the run says input was lost.
  std::string out = RunTool("", good + "\n" + good.substr(0, good.size() / 2), status);
  EXPECT_EQ(status, 2);
  std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], HasSubstr("\"verdict\":\"match\""));
  EXPECT_THAT(lines[1], HasSubstr("\"verdict\":\"invalid\",\"reason\":\"the input ends inside object 2"));
  EXPECT_THAT(lines[2], HasSubstr("the input ends inside object 2"));
  // Something that is not an object between objects.
  out = RunTool("", good + "[1,2,3]", status);
  EXPECT_EQ(status, 2);
  EXPECT_THAT(out, HasSubstr("object 2 is not a JSON object"));
  // Standard input that cannot be read, a file that cannot be opened.
  out = RunTool("", "", status, "< /");
  EXPECT_EQ(status, 2);
  EXPECT_THAT(out, HasSubstr("standard input: cannot read the input: Is a directory"));
  out = RunTool("", "", status, "/no/such/file");
  EXPECT_EQ(status, 2);
  EXPECT_THAT(out, HasSubstr("cannot read /no/such/file"));
  out = RunTool("--bogus", "", status);
  EXPECT_EQ(status, 2);
  // A line longer than any round can be is refused without keeping it.
  std::string huge = "{\"gameCfg\":\"" + std::string(kMaxRoundBytes + 10, 'x') + "\"}";
  out = RunTool("--jsonl", huge + "\n" + good + "\n", status);
  EXPECT_EQ(status, 0);
  lines = Lines(out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr("line 1 is longer than"));
  EXPECT_THAT(lines[1], HasSubstr("\"verdict\":\"match\""));
}

// The tool's limits, worked by hand from the screen's limits: at most two taps a second on each of
// the 24 cells and one claim a second, for an hour on the clock and an hour of the last ball's
// countdown (7,200 s), plus 1,000: (24 x 2 + 1) x 7,200 + 1,000 = 353,800 records; and 40 bytes
// of text a record and 1 MiB for the rest: 353,800 x 40 + 1,048,576 = 15,200,576 bytes. Each
// holds whichever way the tool reads: the records straight from the text (a plain key) or from
// the document tree (a key the text reader leaves to it), one round a line or objects in a stream.
TEST(ReplayTool, TheLimitsHoldOnEveryReadPath) {
  constexpr std::size_t kRecords = 353'800;
  constexpr std::size_t kBytes = 15'200'576;
  const std::string good = ReplayCaseToJson(LiveRound({}));
  const std::size_t from = good.find("\"operations\":[") + 14;
  const std::size_t to = good.find("]]", from) + 1;
  auto withRecords = [&](std::size_t n, bool plainKey) {
    std::string ops;
    ops.reserve(n * 9);
    // Taps of 12, a number not on the card: the replay refuses the first one at once.
    for (std::size_t i = 0; i < n; ++i) ops += i ? ",[0,1,12]" : "[0,1,12]";
    std::string round = good.substr(0, from) + ops + good.substr(to);
    if (!plainKey) round.replace(round.find("\"operations\""), 12, "\"operat\\u0069ons\"");
    return round;
  };
  int status = -1;
  for (bool plainKey : {true, false}) {
    SCOPED_TRACE(plainKey ? "read from the text" : "read from the tree");
    // At the limit the round is read and replayed.
    std::string out = RunTool("--jsonl", withRecords(kRecords, plainKey) + "\n", status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(out, HasSubstr("\"verdict\":\"mismatch\",\"reason\":\"operations[0] [0,1,12] is refused"));
    out = RunTool("--jsonl", withRecords(kRecords + 1, plainKey) + "\n", status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(out, HasSubstr("\"verdict\":\"invalid\",\"reason\":\"operations has 353801 records; a round of "
                               "an hour makes at most 353800"));
  }
  // A round of exactly the most bytes is read (and found incomplete); one byte more is refused
  // unread, as a line and as an object of the stream.
  auto ofBytes = [](std::size_t n) {
    const std::string head = "{\"gameCfg\":\"", tail = "\"}";
    return head + std::string(n - head.size() - tail.size(), 'x') + tail;
  };
  for (const char* mode : {"--jsonl", ""}) {
    SCOPED_TRACE(*mode ? "lines" : "objects");
    std::string out = RunTool(mode, ofBytes(kBytes) + "\n", status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(out, HasSubstr("\"verdict\":\"invalid\",\"reason\":\"missing queue"));
    out = RunTool(mode, ofBytes(kBytes + 1) + "\n", status);
    EXPECT_THAT(out, HasSubstr(std::string(*mode ? "line" : "object") + " 1 is longer than 15200576 bytes"));
  }
}

TEST(ReplayTool, WriteErrorsExitNonZero) {
  const std::string good = ReplayCaseToJson(LiveRound({}));
  for (const std::string& sink : {std::string(" > /dev/full"), std::string(" >&-")}) {
    bingo::testing::TempDir dir;
    std::ofstream(dir / "in.json") << good;
    std::string cmd = std::string(BINGO_REPLAY_EXE) + " " + (dir / "in.json").string() + sink + " 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2) << sink;
    cmd = std::string(BINGO_SAMPLE_ROUNDS_EXE) + " --count 2" + sink + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2) << sink;
  }
}

TEST(SampleRoundsTool, CountsAndSeedsAreCheckedAndRoundsStream) {
  int status = -1;
  for (const char* bad :
       {"--count -1", "--count 0", "--count x", "--seed -3", "--seed 18446744073709551616"}) {
    RunCommand(std::string(BINGO_SAMPLE_ROUNDS_EXE) + " " + bad, "", status, "</dev/null");
    EXPECT_EQ(status, 2) << bad;
  }
  // The largest seed is taken, and differs from its low half.
  std::string high =
      RunCommand(std::string(BINGO_SAMPLE_ROUNDS_EXE) + " --count 1 --seed 18446744073709551615", "", status,
                 "</dev/null");
  EXPECT_EQ(status, 0);
  std::string low = RunCommand(std::string(BINGO_SAMPLE_ROUNDS_EXE) + " --count 1 --seed 4294967295", "",
                               status, "</dev/null");
  EXPECT_NE(high, low);
  // Rounds come out as they are played: the first arrives long before a huge count could end.
  FILE* p = popen(
      (std::string(BINGO_SAMPLE_ROUNDS_EXE) + " --count 1000000000 2>/dev/null | head -n 1").c_str(), "r");
  std::string first;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) first.append(buf, n);
  pclose(p);
  EXPECT_EQ(Lines(first).size(), 1u);
  // The check mode verifies at once.
  std::string checked = RunCommand(std::string(BINGO_SAMPLE_ROUNDS_EXE) + " --random --check --count 20", "",
                                   status, "</dev/null");
  EXPECT_EQ(status, 0) << checked;
  EXPECT_THAT(checked, HasSubstr("20 rounds played, 20 matched, 0 did not"));
}

}  // namespace
}  // namespace bingo::tools
