#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/round/round_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/round_replayer.h"
#include "tools/replay/sample_player.h"

namespace bingo::tools {
namespace {

using round::TimelineRecord;
using round::testing::Base64Of;
using round::testing::Card;
using round::testing::GameCfg;
using round::testing::QueueStartingWith;
using ::testing::HasSubstr;

RoundEntry Entry(const std::vector<int>& skills = {1, 2, 5}, const std::string& room = "") {
  // The card's numbers come early in the order so that lines complete within the round.
  std::vector<int> first;
  for (int c : {0, 1, 2, 3, 4, 7, 17, 22, 10, 11, 13, 14}) first.push_back(round::testing::CardNumber(c));
  return {GameCfg(),        Base64Of(QueueStartingWith(first)), Base64Of(Card()),
          Base64Of(skills), Base64Of({3, 4, 5, 16, 17, 18}),    room};
}

ReplayCase LiveRound(const SamplePlayer::Options& options, const RoundEntry& entry = Entry()) {
  std::string error;
  ReplayCase c = SamplePlayer::Play(entry, options, error);
  EXPECT_EQ(error, "");
  return c;
}

std::size_t IndexOf(const ReplayCase& c, int op, int occurrence = 0) {
  for (std::size_t i = 0; i < c.operations.size(); ++i) {
    if (c.operations[i][1] == op && occurrence-- == 0) return i;
  }
  return c.operations.size();
}

TEST(Replay, ALiveRoundAtSixtyFramesMatchesItsReplay) {
  ReplayCase live = LiveRound({});
  // The round used skills, claimed lines and ended by time over.
  EXPECT_LT(IndexOf(live, 2), live.operations.size());
  EXPECT_LT(IndexOf(live, 3), live.operations.size());
  ASSERT_TRUE(live.claimed && live.claimed->score);
  EXPECT_GT(live.claimed->score->bingo_score, 0);
  EXPECT_GT(live.claimed->score->extra_score, 0);

  RoundReplayer replayer;
  ReplayVerdict v = replayer.Verify(live);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << v.reason;
  EXPECT_THAT(v.result_json, HasSubstr("\"grid\":{\"numbers\""));

  // The same replayer goes on with the next round, here a player who leaves early, then a
  // speed round: nothing of one round leaks into the next.
  SamplePlayer::Options exitEarly;
  exitEarly.exitAtFrame = 2400;  // an even frame at 60 per second: 40 s into play
  ReplayCase left = LiveRound(exitEarly);
  ASSERT_TRUE(left.claimed && left.claimed->events);
  EXPECT_EQ(left.claimed->events->room_close_type, 1);
  EXPECT_GT(left.claimed->score->time_score, 0);
  v = replayer.Verify(left);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << v.reason;

  // (A live round reproduces at 30 replay frames a second when its ball cadence comes out on the
  // same frames at both rates, as it does for 3 s.)
  SamplePlayer::Options speed;
  speed.daubAfter = 0.3f;
  ReplayCase fast = LiveRound(speed, Entry({1, 2, 4}, R"({"type":3,"ball_time":3,"game_time":60})"));
  v = replayer.Verify(fast);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << v.reason;
  EXPECT_EQ(replayer.Verify(live).kind, ReplayVerdict::Kind::Match);
}

// The add-time skill's factor by level, as a game configuration.
std::string WithAddTime(const std::vector<int>& factors) {
  std::string cfg = GameCfg();
  std::size_t at = cfg.find("{\"type\":5,\"config\":[");
  std::size_t end = cfg.find("]}", at);
  std::string levels = "{\"type\":5,\"config\":[";
  for (std::size_t i = 0; i < factors.size(); ++i) {
    levels += (i ? ",{\"upgrade\":" : "{\"upgrade\":") + std::to_string(30 * i) +
              ",\"effect\":" + std::to_string(factors[i]) + ",\"time\":0,\"pause\":0}";
  }
  return cfg.replace(at, end + 2 - at, levels + "]}");
}

TEST(Replay, AddTimeUsesMatchWhateverTheirFactorByLevel) {
  RoundReplayer replayer;
  for (const auto& factors : std::vector<std::vector<int>>{{5, 10, 15}, {15, 10, 5}, {10, 10, 10}}) {
    RoundEntry entry = Entry({5, 5});
    entry.gameCfg = WithAddTime(factors);
    SamplePlayer::Options atLevelTwo;
    atLevelTwo.frameTime = RoundReplayer::kFrame;
    ReplayCase live = LiveRound(atLevelTwo, entry);
    // The uses came at level 2: each raised the clock by the second factor.
    int raisesOfLevelTwo = 0;
    for (std::size_t i = 1; i < live.operations.size(); ++i) {
      const auto& rec = live.operations[i];
      raisesOfLevelTwo += rec[1] == 2 && live.operations[i - 1][0] - rec[0] >= 30 * factors[1] - 1;
    }
    EXPECT_GT(raisesOfLevelTwo, 0) << factors[0];
    ReplayVerdict v = replayer.Verify(live);
    EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << factors[0] << ": " << v.reason;
  }
}

TEST(Replay, TamperedRecordsGiveTheFirstDifference) {
  const ReplayCase live = LiveRound({});
  RoundReplayer replayer;

  ReplayCase raised = live;
  raised.claimed->score->total += 100;
  ReplayVerdict v = replayer.Verify(raised);
  ASSERT_EQ(v.kind, ReplayVerdict::Kind::Mismatch);
  EXPECT_EQ(v.first_difference->path, "score.total");
  EXPECT_EQ(v.first_difference->claimed, std::to_string(live.claimed->score->total + 100));
  EXPECT_EQ(v.first_difference->replayed, std::to_string(live.claimed->score->total));

  // A daub moved before its ball: the tap comes while its number is not called yet, so it is a
  // wrong daub, the card is not full at the claimed full house, and the replay plays on where the
  // log ended the round.
  ReplayCase early = live;
  std::size_t tap = IndexOf(early, 1);
  ASSERT_LT(tap, early.operations.size());
  TimelineRecord moved = early.operations[tap];
  std::size_t ball = 0;
  while (!(early.operations[ball][1] == 5 && early.operations[ball][2] == moved[2])) ++ball;
  early.operations.erase(early.operations.begin() + static_cast<std::ptrdiff_t>(tap));
  moved[0] = early.operations[ball][0] - 30;
  early.operations.insert(early.operations.begin() + static_cast<std::ptrdiff_t>(ball), moved);
  ASSERT_EQ(live.claimed->events->room_close_type, 3);
  v = replayer.Verify(early);
  ASSERT_EQ(v.kind, ReplayVerdict::Kind::Mismatch);
  const std::size_t end = early.operations.size() - 1;
  EXPECT_EQ(v.first_difference->path, "operations[" + std::to_string(end) + "]");
  EXPECT_EQ(v.first_difference->claimed, "[" + std::to_string(early.operations[end][0]) + ",8,0]");
  // The wrong daub (-20) and the claim of a card that is not full (-120).
  EXPECT_THAT(v.result_json,
              HasSubstr("\"penalties\":" + std::to_string(live.claimed->score->penalties - 140)));

  // A claim removed from a round the player left: its lines stay unclaimed.
  SamplePlayer::Options exitEarly;
  exitEarly.exitAtFrame = 2400;
  ReplayCase unclaimed = LiveRound(exitEarly);
  ASSERT_EQ(replayer.Verify(unclaimed).kind, ReplayVerdict::Kind::Match);
  std::size_t claim = unclaimed.operations.size();
  while (unclaimed.operations[--claim][1] != 3) {
  }
  unclaimed.operations.erase(unclaimed.operations.begin() + static_cast<std::ptrdiff_t>(claim));
  v = replayer.Verify(unclaimed);
  ASSERT_EQ(v.kind, ReplayVerdict::Kind::Mismatch);
  EXPECT_EQ(v.first_difference->path, "score.bingo_score");

  // An outcome record altered: a ball that the queue does not call there.
  ReplayCase wrongBall = live;
  std::size_t third = IndexOf(wrongBall, 5, 2);
  wrongBall.operations[third][2] = 75;
  v = replayer.Verify(wrongBall);
  ASSERT_EQ(v.kind, ReplayVerdict::Kind::Mismatch);
  EXPECT_EQ(v.first_difference->path, "operations[" + std::to_string(third) + "]");
  EXPECT_EQ(replayer.Verify(live).kind, ReplayVerdict::Kind::Match);
}

TEST(Replay, AnUnfinishedLogEndsWithThePlayersExit) {
  ReplayCase live = LiveRound({});
  // Cut the log in the middle, as the cache of an interrupted round holds it.
  live.operations.resize(live.operations.size() / 2);
  live.claimed.reset();
  RoundReplayer replayer;
  ReplayVerdict v = replayer.Verify(live);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << v.reason;
  EXPECT_THAT(v.result_json, HasSubstr("\"room_close_type\":1"));
}

TEST(Replay, MalformedRoundsAreInvalid) {
  RoundReplayer replayer;
  ReplayCase base = LiveRound({});
  struct Case {
    std::function<void(ReplayCase&)> damage;
    const char* reason;
  } cases[] = {
      {[](ReplayCase& c) { c.queue = "###"; }, "queue is not Base64"},
      {[](ReplayCase& c) { c.gameCfg = "[]"; }, "gameCfg"},
      {[](ReplayCase& c) {
         c.operations.insert(c.operations.begin(), TimelineRecord{0, 42, 0});
       },
       "unknown operation"},
      {[](ReplayCase& c) {
         c.operations.insert(c.operations.begin(), TimelineRecord{0, 8, 0});
       },
       "before the log's last"},
  };
  for (const auto& c : cases) {
    ReplayCase damaged = base;
    c.damage(damaged);
    ReplayVerdict v = replayer.Verify(damaged);
    EXPECT_EQ(v.kind, ReplayVerdict::Kind::Invalid) << c.reason;
    EXPECT_THAT(v.reason, HasSubstr(c.reason));
    EXPECT_THAT(v.ToJson(), HasSubstr("\"result\":null,\"verdict\":\"invalid\""));
  }
}

// Records an honest client cannot log: the round refuses them, and the verdict names the record.
TEST(Replay, RecordsTheRoundRefusesAreMismatches) {
  RoundReplayer replayer;
  const ReplayCase live = LiveRound({});
  SamplePlayer::Options memoryPlayer;
  memoryPlayer.frameTime = RoundReplayer::kFrame;
  const ReplayCase memory = LiveRound(memoryPlayer, Entry({3}));
  const std::size_t pick = IndexOf(memory, 4);
  ASSERT_LT(pick, memory.operations.size());
  const TimelineRecord picked = memory.operations[pick];
  RoundEntry uncharged = Entry();
  for (std::size_t at; (at = uncharged.gameCfg.find("\"upgrade\":0,")) != std::string::npos;)
    uncharged.gameCfg.replace(at, 12, "\"upgrade\":9,");

  struct Case {
    const ReplayCase* base;
    std::size_t at;         // where the forged record goes
    TimelineRecord record;  // frame -1: the frame of the record it goes before
    bool replaces;
    const char* why;
  } cases[] = {
      {&live, IndexOf(live, 1), {-1, 1, 75}, true, "no open cell holds the number"},
      {&live, IndexOf(live, 1) + 1, live.operations[IndexOf(live, 1)], false,
       "no open cell holds the number"},
      {&live, IndexOf(live, 2), {-1, 2, 3}, false, "there is no such skill slot"},
      {&live, IndexOf(live, 2), {-1, 2, 0}, false, "there is no such skill slot"},
      {&live, IndexOf(live, 1), {-1, 7, 1}, false, "a tap of the memory skill while it is not in use"},
      {&live, IndexOf(live, 1), {-1, 4, 1}, false, "the memory overlay does not take picks now"},
      {&memory, pick, {picked[0], 4, 75}, true, "the memory overlay does not offer the number"},
      {&memory, pick + 1, picked, false, "the number is already picked"},
      {&memory, pick, {picked[0], 9, picked[2]}, false, "the number is not picked"},
  };
  for (const auto& c : cases) {
    ReplayCase forged = *c.base;
    ASSERT_LT(c.at, forged.operations.size()) << c.why;
    TimelineRecord rec = c.record;
    if (rec[0] == -1) rec[0] = forged.operations[c.at][0];
    if (c.replaces) {
      forged.operations[c.at] = rec;
    } else {
      forged.operations.insert(forged.operations.begin() + static_cast<std::ptrdiff_t>(c.at), rec);
    }
    ReplayVerdict v = replayer.Verify(forged);
    EXPECT_EQ(v.kind, ReplayVerdict::Kind::Mismatch) << c.why;
    EXPECT_THAT(v.reason, HasSubstr("operations[" + std::to_string(c.at) + "]")) << c.why;
    EXPECT_THAT(v.reason, HasSubstr(c.why));
    ASSERT_TRUE(v.first_difference);
    EXPECT_EQ(v.first_difference->path, "operations[" + std::to_string(c.at) + "]");
  }

  // A use of a slot that energy has not charged yet.
  ReplayCase early;
  early.gameCfg = uncharged.gameCfg;
  early.queue = uncharged.queue;
  early.chessboard = uncharged.chessboard;
  early.skill = uncharged.skill;
  early.memory_skill = uncharged.memory_skill;
  early.operations = {{0, 5, round::testing::CardNumber(0)}, {1, 2, 1}};
  ReplayVerdict v = replayer.Verify(early);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Mismatch);
  EXPECT_THAT(v.reason,
              HasSubstr("operations[1] [1,2,1] is refused by the round: the skill slot is not charged"));
  // The honest rounds still match after the forged ones.
  EXPECT_EQ(replayer.Verify(memory).kind, ReplayVerdict::Kind::Match);
  EXPECT_EQ(replayer.Verify(live).kind, ReplayVerdict::Kind::Match);
}

// A claimed result must be whole, and no member may come twice.
TEST(ReplayInput, PartialClaimsAndMembersTwiceAreRefused) {
  const std::string good = ReplayCaseToJson(LiveRound({}));
  auto readWith = [&](const std::string& from, const std::string& to, std::string& error) {
    std::string text = good;
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    EXPECT_FALSE(parser.parse(text).get(doc));
    ReplayCase out;
    return ReadReplayCase(doc, out, error);
  };
  std::string error;
  EXPECT_TRUE(readWith("\"gameCfg\"", "\"gameCfg\"", error)) << error;
  const struct {
    const char* from;
    const char* to;
    const char* why;
  } cases[] = {
      {"\"score\":{", "\"scores\":{", "claimed.score is missing"},
      {"\"score\":{", "\"score\":7,\"x\":{", "claimed.score is missing or not an object"},
      {"\"grid\":{", "\"grid\":null,\"x\":{", "claimed.grid is missing or not an object"},
      {"\"achieve\":{", "\"achieved\":{", "claimed.achieve is missing"},
      {"\"events\":{", "\"events\":[],\"x\":{", "claimed.achieve.events is missing"},
      {"\"total\":", "\"sum\":", "claimed.score.total is missing or not a whole number"},
      {"\"fullhouse\":", "\"fullhouse\":true,\"x\":", "claimed.achieve.events.fullhouse"},
      {"\"status\":[", "\"status\":\"1\",\"x\":[", "claimed.grid needs numbers and status"},
      {"\"claimed\":{", "\"claimed\":{\"score\":{},", "claimed has the member score twice"},
      {"\"queue\":", "\"gameCfg\":\"{}\",\"queue\":", "the round has the member gameCfg twice"},
      {"\"groups\":{", "\"groups\":{\"bot\":true,", "groups has the member bot twice"},
      {"\"total\":", "\"total\":1,\"total\":", "claimed.score has the member total twice"},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_FALSE(readWith(c.from, c.to, error)) << c.why;
    EXPECT_THAT(error, HasSubstr(c.why));
  }
}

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

// A round at the admitted bounds: an hour on the clock, and the second ball called just before
// its end, so that its countdown of almost an hour runs on after it (about 216,000 frames).
TEST(Replay, ARoundAtTheAdmittedBoundsReplays) {
  SamplePlayer::Options player;
  player.frameTime = RoundReplayer::kFrame;
  player.useSkillsAtLevel = 0;
  ReplayCase live = LiveRound(player, Entry({1}, R"({"type":1,"ball_time":3599.9,"game_time":3600})"));
  ASSERT_TRUE(live.claimed && live.claimed->events);
  EXPECT_EQ(live.claimed->events->room_close_type, 2);
  ASSERT_EQ(IndexOf(live, 5, 2), live.operations.size()) << "two balls only";
  RoundReplayer replayer;
  ReplayVerdict v = replayer.Verify(live);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << v.reason;
}

TEST(ReplayInput, MoreRecordsThanAnHourLongRoundCanMakeAreInvalid) {
  std::string text =
      "{\"gameCfg\":\"\",\"queue\":\"\",\"chessboard\":\"\",\"skill\":\"\",\"memory_skill\":\"\","
      "\"operations\":[";
  for (std::size_t i = 0; i <= kMaxRecords; ++i) text += i ? ",[0,1,1]" : "[0,1,1]";
  text += "]}";
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  ASSERT_FALSE(parser.parse(text).get(doc));
  ReplayCase out;
  std::string error;
  EXPECT_FALSE(ReadReplayCase(doc, out, error));
  EXPECT_THAT(error, HasSubstr("a round of an hour makes at most"));
}

// The records read straight from the text are those the document tree gives; whatever the text
// reader does not take plainly is left to the tree (false), never read differently.
TEST(ReplayInput, RecordsReadFromTheTextAgreeWithTheTree) {
  const std::string head =
      "{\"gameCfg\":\"\",\"queue\":\"\",\"chessboard\":\"\",\"skill\":\"\",\"memory_skill\":\"\",";
  const struct {
    std::string body;
    bool plain;  // the text reader takes it
  } cases[] = {
      {"\"operations\":[[0,5,12],[41,1,-12]]}", true},
      {"\"operations\" : [ [ 0 , 5 , 12 ] ,\n\t[2147483647,1,-2147483648] ] }", true},
      {"\"operations\":[]}", true},
      {"\"operations\":[[2147483647,-2147483648,0],[999999999,-999999999,7] ,[1,2,3]]}", true},
      {"\"x\":\"\\\"operations\\\":[[9,9,9]]\",\"y\":{\"a\":[1,{\"b\":\"]}\"}]},\"operations\":[[1,2,3]]}",
       true},
      {"\"operations\":[[1,2,3]],\"operations\":[[4,5,6]]}", false},
      {"\"operat\\u0069ons\":[[1,2,3]]}", false},
      {"\"operations\":[[1.0,2,3]]}", false},
      {"\"operations\":[[1e2,2,3]]}", false},
      {"\"operations\":[[-0,2,3]]}", false},
      {"\"operations\":[[01,2,3]]}", false},
      {"\"operations\":[[2147483648,2,3]]}", false},
      {"\"operations\":[[1,2]]}", false},
      {"\"operations\":[[1,2,3,4]]}", false},
      {"\"operations\":[[1,2,3],]}", false},
      {"\"operations\":[[1,2,3]]", false},
      {"\"operations\":{}}", false},
  };
  for (const auto& c : cases) {
    const std::string text = head + c.body;
    std::vector<round::TimelineRecord> fromText;
    TextSpan span;
    const bool plain = ReadOperationsText(text, fromText, span);
    EXPECT_EQ(plain, c.plain) << text;
    if (!plain) continue;
    EXPECT_EQ(text.substr(span.begin, span.end - span.begin).find('['), 0u) << text;
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    ASSERT_FALSE(parser.parse(text).get(doc)) << text;
    ReplayCase whole;
    std::string error;
    ASSERT_TRUE(ReadReplayCase(doc, whole, error)) << text << ": " << error;
    EXPECT_EQ(fromText, whole.operations) << text;
    // With the records taken out, the rest reads as the same round.
    std::string rest = text.substr(0, span.begin) + "[]" + text.substr(span.end);
    ASSERT_FALSE(parser.parse(rest).get(doc)) << rest;
    ReplayCase split;
    split.operations = fromText;
    ASSERT_TRUE(ReadReplayCase(doc, split, error, true)) << rest << ": " << error;
    EXPECT_EQ(split.operations, whole.operations) << text;
  }
}

}  // namespace
}  // namespace bingo::tools
