#include "round/round_step_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace bingo::round {
namespace {

// Steps run for a run of equal frames.
long long stepsFor(float frame, int frames) {
  RoundStepClock clock;
  long long steps = 0;
  for (int i = 0; i < frames; ++i) steps += clock.Advance(frame);
  return steps;
}

TEST(RoundStepClock, WholeStepsAtAnyDisplayRate) {
  struct Case {
    float frame;
    int frames;
    long long steps;
  };
  // Ten seconds of frames at the common display rates all make 300 steps (one may still wait).
  for (const Case& c : std::vector<Case>{
           {1.0f / 30, 300, 300}, {1.0f / 60, 600, 300}, {1.0f / 144, 1440, 300}, {1.0f / 20, 200, 300}}) {
    const long long got = stepsFor(c.frame, c.frames);
    EXPECT_GE(got, c.steps - 1) << c.frame;
    EXPECT_LE(got, c.steps) << c.frame;
  }
  // Exactly 1/30 s frames run one step each, with no drift over a long round.
  RoundStepClock clock;
  for (int i = 0; i < 30 * 600; ++i) ASSERT_EQ(clock.Advance(RoundStepClock::kStep), 1) << i;
}

TEST(RoundStepClock, LeftoverCarriesToTheNextFrame) {
  RoundStepClock clock;
  EXPECT_EQ(clock.Advance(0.02f), 0);
  EXPECT_NEAR(clock.Fraction(), 0.6f, 1e-4f);
  EXPECT_EQ(clock.Advance(0.02f), 1);  // 0.04 s gathered
  EXPECT_EQ(clock.Advance(0.03f), 1);  // 0.0067 + 0.03
  EXPECT_EQ(clock.Advance(0.0f), 0);
}

TEST(RoundStepClock, StallsAreCappedAndBadTimesIgnored) {
  RoundStepClock clock;
  EXPECT_EQ(clock.Advance(5.0f), RoundStepClock::kMaxStepsPerFrame);
  EXPECT_EQ(clock.Advance(0.0f), 0);  // nothing of the stall is kept for later
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(clock.Advance(bad), 0);
  }
  EXPECT_EQ(clock.Advance(RoundStepClock::kStep), 1);
}

}  // namespace
}  // namespace bingo::round
