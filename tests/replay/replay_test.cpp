#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "replay/replay_input.h"
#include "replay/round_replayer.h"
#include "replay/sample_player.h"
#include "tests/replay/replay_fixture.h"
#include "tests/round/round_fixture.h"
#include "tools/replay/random_rounds.h"

namespace bingo::replay {
namespace {

using round::RoundEntry;
using round::TimelineRecord;
using round::testing::Base64Of;
using round::testing::Card;
using round::testing::GameCfg;
using round::testing::QueueStartingWith;
using testing::Entry;
using ::testing::HasSubstr;
using testing::IndexOf;
using testing::LiveRound;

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
  // wrong daub logged before the ball, where the log has the ball.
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
  EXPECT_EQ(v.first_difference->path, "operations[" + std::to_string(ball) + "]");
  EXPECT_EQ(v.first_difference->claimed,
            "[" + std::to_string(moved[0]) + ",1," + std::to_string(moved[2]) + "]");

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
    forged.input_ticks.reset();  // the forged record has no step: the search places it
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

// A skill the round never offers is not checked, so its levels may hold any time; the replay's
// frame bound must take it without overflow.
TEST(Replay, AnUnofferedSkillWithAnEndlessPauseStillReplays) {
  round::RoundEntry entry = Entry({1});
  nlohmann::json cfg = nlohmann::json::parse(entry.gameCfg);
  for (auto& skill : cfg["choose_config"]["skill_config"])
    if (skill["type"] == 3) skill["config"][0]["pause"] = 1.4e30;
  entry.gameCfg = cfg.dump();
  SamplePlayer::Options player;
  player.frameTime = RoundReplayer::kFrame;
  ReplayCase live = LiveRound(player, entry);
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

// The player of round 41030 of the random rounds (seed 3), but holding back for 84 ticks each
// time the clock comes to stand at 0: a timing the sample player never has, which the log's frames
// cannot tell from its own. With the inputs' steps the replay takes each where it came.
TEST(Replay, InputsMatchOnTheStepsTheyCameOn) {
  const tools::DrawInt draw = tools::SeededDraw(3);
  tools::RandomRound random;
  for (int k = 0; k <= 41030; ++k) random = tools::DrawRandomRound(draw);
  round::BingoManager m(round::RoundPorts{});
  ASSERT_TRUE(m.InitGame(random.entry.gameCfg, random.entry.queue, random.entry.chessboard,
                         random.entry.skill, random.entry.memory_skill, random.entry.room_extra_cfg)
                  .ok());
  int playFrames = 0, heldBack = 0;
  bool atZero = false;
  for (int t = 0; t < 400000 && !m.ResultsDelivered(); ++t) {
    const bool standing = m.MainStatus() == round::BingoGameStatus::Playing && m.GameTimer() <= 0.0f;
    if (standing && !atZero) heldBack = 84;
    atZero = standing;
    if (heldBack > 0) {
      --heldBack;
    } else {
      SamplePlayer::Act(m, random.player, playFrames);
    }
    m.tick(RoundReplayer::kFrame);
  }
  std::string error;
  ReplayCase late = SamplePlayer::RecordOf(random.entry, m, error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(late.input_ticks);
  RoundReplayer replayer;
  ReplayVerdict v = replayer.Verify(late);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Match) << v.reason;
  EXPECT_EQ(replayer.LastReplays(), 1u);
  EXPECT_EQ(v.result_json, m.ResultJson());
}

// Inputs are records like the others: frame, order and place are checked, with or without the
// inputs' steps, and the first record that differs is named.
TEST(Replay, EveryRecordIsReproduced) {
  SamplePlayer::Options player;
  player.frameTime = RoundReplayer::kFrame;
  const ReplayCase live = LiveRound(player);
  ASSERT_TRUE(live.input_ticks);
  const std::size_t tap = IndexOf(live, 1);
  ASSERT_LT(tap, live.operations.size());
  ASSERT_GT(tap, 0u);

  ReplayCase lowFrames = live;
  for (auto& rec : lowFrames.operations) {
    if (rec[1] == 1) rec[0] = std::numeric_limits<int>::min();
  }
  lowFrames.claimed->score->daub_score += 360;
  lowFrames.claimed->score->total += 360;

  // The tap listed before the ball it daubs (the ball logged just before it).
  ReplayCase tapFirst = live;
  std::size_t ball = tap;
  while (!(tapFirst.operations[ball][1] == 5 && tapFirst.operations[ball][2] == tapFirst.operations[tap][2]))
    --ball;
  std::rotate(tapFirst.operations.begin() + static_cast<std::ptrdiff_t>(ball),
              tapFirst.operations.begin() + static_cast<std::ptrdiff_t>(tap),
              tapFirst.operations.begin() + static_cast<std::ptrdiff_t>(tap) + 1);

  // Two inputs of different kinds swapped.
  ReplayCase swapped = live;
  const std::size_t use = IndexOf(live, 2);
  ASSERT_LT(use, live.operations.size());
  std::size_t other = use + 1;
  while (other < swapped.operations.size() && swapped.operations[other][1] != 1) ++other;
  ASSERT_LT(other, swapped.operations.size());
  std::swap(swapped.operations[use], swapped.operations[other]);

  // Where the first difference may lie: the swapped inputs each come on the other's step, so
  // the records between them may still agree.
  const struct {
    const ReplayCase* forged;
    std::size_t from, to;
    const char* what;
  } cases[] = {
      {&lowFrames, tap, tap, "tap frames at -2^31 and the claim raised"},
      {&tapFirst, ball, ball, "a tap before its ball"},
      {&swapped, use, other, "records out of order"},
  };
  RoundReplayer replayer;
  for (const auto& c : cases) {
    for (const bool withTicks : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (withTicks ? ", with input_ticks" : ", without"));
      ReplayCase forged = *c.forged;
      if (!withTicks) forged.input_ticks.reset();
      ReplayVerdict v = replayer.Verify(forged);
      EXPECT_EQ(v.kind, ReplayVerdict::Kind::Mismatch) << v.reason;
      ASSERT_TRUE(v.first_difference) << v.reason;
      if (!withTicks) continue;  // the search may stop elsewhere, as long as it refuses
      const std::string& path = v.first_difference->path;
      ASSERT_EQ(path.rfind("operations[", 0), 0u) << path;
      const std::size_t at = std::stoul(path.substr(11));
      EXPECT_GE(at, c.from) << path;
      EXPECT_LE(at, c.to) << path;
    }
  }
  EXPECT_EQ(replayer.Verify(live).kind, ReplayVerdict::Kind::Match);
}

TEST(ReplayInput, InputTicksThatDoNotFitTheLogAreInvalid) {
  SamplePlayer::Options player;
  player.frameTime = RoundReplayer::kFrame;
  const ReplayCase live = LiveRound(player);
  ASSERT_TRUE(live.input_ticks && live.input_ticks->size() > 2);
  RoundReplayer replayer;
  auto verdictWith = [&](const std::function<void(std::vector<int>&)>& change) {
    ReplayCase c = live;
    change(*c.input_ticks);
    return replayer.Verify(c);
  };
  const struct {
    std::function<void(std::vector<int>&)> change;
    const char* why;
  } cases[] = {
      {[](std::vector<int>& t) { t.pop_back(); }, "steps for the log's"},
      {[](std::vector<int>& t) { t.push_back(t.back()); }, "steps for the log's"},
      {[](std::vector<int>& t) { std::swap(t[1], t.back()); },
       "comes before the step of the input logged before it"},
      {[](std::vector<int>& t) { t[0] = -1; }, "before the round's first step"},
      {[](std::vector<int>& t) { t.back() = 1 << 30; }, "beyond step"},
  };
  for (const auto& c : cases) {
    ReplayVerdict v = verdictWith(c.change);
    EXPECT_EQ(v.kind, ReplayVerdict::Kind::Invalid) << c.why;
    EXPECT_THAT(v.reason, HasSubstr(c.why));
  }
  // Read from the text: whole numbers only.
  for (const char* ticks : {"[1.5]", "[\"3\"]", "{}", "[4294967296]"}) {
    std::string text = ReplayCaseToJson(live);
    const std::size_t at = text.find("\"input_ticks\":[");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 14, text.find(']', at) - at - 13, ticks);
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    ASSERT_FALSE(parser.parse(text).get(doc)) << text;
    ReplayCase c;
    std::string error;
    EXPECT_FALSE(ReadReplayCase(doc, c, error)) << ticks;
    EXPECT_THAT(error, HasSubstr("input_ticks is not an array of whole numbers")) << ticks;
  }
  ReplayCase back;
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  ASSERT_FALSE(parser.parse(ReplayCaseToJson(live)).get(doc));
  std::string error;
  ASSERT_TRUE(ReadReplayCase(doc, back, error)) << error;
  EXPECT_EQ(back.input_ticks, live.input_ticks);
}

// A log without the inputs' steps whose claim no timing gives: the search stops at its work
// budget, and says so.
TEST(Replay, ASearchPastItsBudgetStopsAndSaysWhy) {
  SamplePlayer::Options player;
  player.frameTime = RoundReplayer::kFrame;
  player.useSkillsAtLevel = 0;
  ReplayCase forged = LiveRound(player, Entry({1}, R"({"type":1,"ball_time":3599.9,"game_time":3600})"));
  forged.input_ticks.reset();
  forged.claimed->score->time_score += 13;
  forged.claimed->score->total += 13;
  RoundReplayer replayer;
  ReplayVerdict v = replayer.Verify(forged);
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Mismatch);
  EXPECT_THAT(v.reason, HasSubstr("does not pin its inputs' ticks"));
  EXPECT_THAT(v.reason, HasSubstr("stopped at its work budget"));
  EXPECT_GT(replayer.LastReplays(), 1u);
}

}  // namespace
}  // namespace bingo::replay
