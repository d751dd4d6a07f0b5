#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdlib>
#include <sstream>

#include "tools/replay/random_rounds.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/round_replayer.h"

namespace bingo::tools {
namespace {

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
        ReplayVerdict verdict = replayer.Verify(played);
        RC_LOG() << verdict.reason << "\n" << ReplayCaseToJson(played) << "\n";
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

}  // namespace
}  // namespace bingo::tools
