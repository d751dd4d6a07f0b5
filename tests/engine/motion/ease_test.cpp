/*
 * Checks the easing functions and the Hermite curves against values worked out apart from the
 * engine. The first test compares applyEase with a table of formulas at chosen times; the second
 * checks what the whole Ease enumeration has in common, namely end points, clamped time and names.
 * The last covers AnimationCurve and its use through Easing, where values past 1 must survive.
 */
#include "engine/motion/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bingo::engine::motion {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Reference values from the published formulas, worked by hand at a few points.
TEST(Ease, MatchesThePublishedFormulas) {
  const double pi = 3.14159265358979;
  // With c3 = c1 + 1, the form c3 * t^3 - c1 * t^2 comes to exactly 1 at t = 1. At t = 0.8,
  // OutBack gives 1 - 0.0216 + 0.0681, about 1.046.
  const double c1 = 1.70158, c3 = c1 + 1;
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, static_cast<float>(1 - std::cos(pi / 4))},
      {Ease::OutSine, 0.5f, static_cast<float>(std::sin(pi / 4))},
      {Ease::InOutSine, 0.25f, static_cast<float>(-(std::cos(pi * 0.25) - 1) / 2)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.0f, 0.0f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutExpo, 1.0f, 1.0f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, static_cast<float>(1 - std::sqrt(0.75))},
      {Ease::OutCirc, 0.5f, static_cast<float>(std::sqrt(0.75))},
      {Ease::InOutCirc, 0.75f, static_cast<float>((std::sqrt(0.75) + 1) / 2)},
      {Ease::InBack, 0.5f, static_cast<float>(c3 * 0.125 - c1 * 0.25)},
      {Ease::OutBack, 0.5f, static_cast<float>(1 + c3 * -0.125 + c1 * 0.25)},
      {Ease::OutBack, 0.8f, static_cast<float>(1 + c3 * -0.008 + c1 * 0.04)},  // overshoots past 1
      {Ease::InOutBack, 0.25f, static_cast<float>(0.25 * ((c1 * 1.525 + 1) * 0.5 - c1 * 1.525) / 2)},
      {Ease::OutElastic, 0.5f, static_cast<float>(std::pow(2, -5) * std::sin(4.25 * 2 * pi / 3) + 1)},
      {Ease::InElastic, 1.0f, 1.0f},
      {Ease::InOutElastic, 0.5f, static_cast<float>(std::sin(-1.125 * 2 * pi / 4.5) / 2 + 1)},
      {Ease::OutBounce, 0.2f, static_cast<float>(7.5625 * 0.04)},
      {Ease::OutBounce, 0.5f, static_cast<float>(7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)},
      {Ease::OutBounce, 0.95f, static_cast<float>(7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375)},
      {Ease::InBounce, 0.5f, static_cast<float>(1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75))},
      {Ease::InOutBounce, 0.25f,
       static_cast<float>((1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)) / 2)},
  };
  // Many expected values are worked in double and then narrowed, hence a tolerance in place of
  // equality.
  for (const auto& c : cases) {
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f) << easeName(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryFamilyRunsFromZeroToOneAndClampsTime) {
  // Walks the enumeration by number, so it relies on values without gaps and on InOutBounce being
  // the last.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_NEAR(applyEase(ease, 0.0f), 0.0f, 1e-6f) << easeName(ease);
    EXPECT_NEAR(applyEase(ease, 1.0f), 1.0f, 1e-6f) << easeName(ease);
    // Exact equality, as a time outside 0 to 1 must act as the nearer end point itself.
    EXPECT_EQ(applyEase(ease, -2.0f), applyEase(ease, 0.0f)) << easeName(ease);
    EXPECT_EQ(applyEase(ease, 7.0f), applyEase(ease, 1.0f)) << easeName(ease);
    EXPECT_EQ(easeFromName(easeName(ease)), ease);
  }
  // An unknown name gives an empty optional, not a default ease.
  EXPECT_FALSE(easeFromName("outback").has_value());
}

TEST(AnimationCurve, HermiteSegmentsHoldOutsideAndAllowOvershoot) {
  // Flat tangents: smoothstep between the keys.
  AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 0.5f);
  // The smooth step is 3t^2 - 2t^3, here 0.15625.
  EXPECT_FLOAT_EQ(smooth.evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f);
  EXPECT_FLOAT_EQ(smooth.evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(smooth.evaluate(3.0f), 1.0f);

  EXPECT_FLOAT_EQ(AnimationCurve::linear().evaluate(0.3f), 0.3f);

  // A middle key above 1 overshoots; keys given out of order are sorted.
  AnimationCurve bump({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}});
  EXPECT_FLOAT_EQ(bump.evaluate(0.5f), 1.2f);
  EXPECT_FLOAT_EQ(bump.length(), 1.0f);
  // 0.6 lies a fifth of the way from the key at 1.2 down to the one at 1, so the value is 1.2 -
  // 0.2 * 0.104, about 1.18.
  EXPECT_GT(bump.evaluate(0.6f), 1.0f);

  // Slopes matter: a steep leaving tangent rises above the straight line early on.
  AnimationCurve steep({{0, 0, 0, 3}, {1, 1, 0, 0}});
  // The rise between the keys gives 0.104 and the slope of 3 adds 3 * 0.128 = 0.384, so 0.488
  // against a bound of 0.3.
  EXPECT_GT(steep.evaluate(0.2f), 0.2f * 1.5f);

  // An infinite tangent holds the value until the next key (a step).
  AnimationCurve stepped({{0, 0, 0, INFINITY}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(stepped.evaluate(0.9f), 0.0f);

  AnimationCurve none;
  // Sampled directly, an empty curve gives 0. As an easing that would pin the motion at its start,
  // so Easing falls back to the time itself.
  EXPECT_FLOAT_EQ(none.evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Easing(none)(0.4f), 0.4f);  // an empty designer curve eases linearly
  EXPECT_FLOAT_EQ(Easing(bump)(0.5f), 1.2f);
}

}  // namespace
}  // namespace bingo::engine::motion
