#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "replay/replay_input.h"
#include "replay/round_replayer.h"
#include "tools/replay/random_rounds.h"

namespace bingo::replay {
namespace {

using tools::DrawInt;
using tools::DrawRandomRound;
using tools::RandomRound;
using tools::SeededDraw;

// Honest rounds of random tunings, rooms and players, played live at fixed 1/30 s steps, all
// replay to a match. RC_PARAMS (for example "seed=7 max_success=2000") overrides the fixed seed
// and the count; bingo-sample-rounds --random --check runs the same rounds by the hundred thousand.
TEST(ReplayProperty, EveryHonestRandomRoundMatches) {
  rc::detail::TestParams params = rc::detail::configuration().testParams;
  if (!std::getenv("RC_PARAMS")) {
    params.seed = 20261224;
    params.maxSuccess = 300;
  }
  RoundReplayer replayer;
  const DrawInt draw = [](int lo, int hi) { return *rc::gen::inRange(lo, hi + 1); };
  int rounds = 0, withSkills = 0;
  auto result = rc::detail::checkTestable(
      [&] {
        RandomRound round = DrawRandomRound(draw);
        std::string error;
        ReplayCase played = SamplePlayer::Play(round.entry, round.player, error);
        RC_ASSERT(error == "");
        ++rounds;
        for (const auto& rec : played.operations) {
          if (rec[1] == 2) {
            ++withSkills;
            break;
          }
        }
        // With the inputs' steps: one replay. Without them (older clients): the search finds them.
        RC_ASSERT(played.input_ticks.has_value());
        ReplayVerdict verdict = replayer.Verify(played);
        RC_LOG() << verdict.reason << "\n" << ReplayCaseToJson(played) << "\n";
        RC_ASSERT(verdict.kind == ReplayVerdict::Kind::Match);
        RC_ASSERT(replayer.LastReplays() == 1u);
        played.input_ticks.reset();
        verdict = replayer.Verify(played);
        RC_LOG() << "without input_ticks: " << verdict.reason << "\n";
        RC_ASSERT(verdict.kind == ReplayVerdict::Kind::Match);
      },
      rc::detail::TestMetadata{}, params);
  std::ostringstream message;
  rc::detail::printResultMessage(result, message);
  rc::detail::SuccessResult success;
  EXPECT_TRUE(result.match(success)) << message.str();
  // The rounds are not trivial: many use skills.
  EXPECT_GE(rounds, params.maxSuccess);
  EXPECT_GT(withSkills, rounds / 3);
}

// Rounds of the seeded generator whose inputs or end share their log frame with the next tick
// (or with a whole stretch of the clock at 0): the replay finds the tick the claim was played at,
// and a claim that no such tick gives is still refused.
TEST(ReplayProperty, TicksThatShareAFrameAreFoundAndStillPinned) {
  struct Case {
    std::uint64_t seed, index;
    const char* what;
  };
  const Case cases[] = {
      {2, 6247, "a tap while the clock stands at 0 decides whether a later add-time use is reached"},
      {2, 46090, "the full-house claim comes one tick after the last daub, on the same frame"},
      {2, 48017, "a daub comes on the second of two ticks with one frame"},
      {3, 41030, "two stretches of the clock at 0 with six and five inputs, the last ones ticks apart"},
  };
  RoundReplayer replayer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DrawInt draw = SeededDraw(c.seed);
    RandomRound round;
    for (std::uint64_t k = 0; k <= c.index; ++k) round = DrawRandomRound(draw);
    std::string error;
    ReplayCase played = SamplePlayer::Play(round.entry, round.player, error);
    ASSERT_EQ(error, "");
    for (const bool withTicks : {true, false}) {
      SCOPED_TRACE(withTicks ? "with input_ticks" : "without input_ticks");
      if (!withTicks) played.input_ticks.reset();
      ReplayVerdict verdict = replayer.Verify(played);
      EXPECT_EQ(verdict.kind, ReplayVerdict::Kind::Match) << verdict.reason;
      if (withTicks) {
        EXPECT_EQ(replayer.LastReplays(), 1u);
      }

      ReplayCase forged = played;
      forged.claimed->score->daub_score += 10;
      forged.claimed->score->total += 10;
      EXPECT_EQ(replayer.Verify(forged).kind, ReplayVerdict::Kind::Mismatch);
    }
  }
}

}  // namespace
}  // namespace bingo::replay
