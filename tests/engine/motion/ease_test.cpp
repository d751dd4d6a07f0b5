#include "engine/motion/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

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

// Each family at three points of each half (two of them near the middle, where the halves meet)
// and at the middle itself, worked in double precision from the published formulas (written above
// each row; "a | b" is the first half | the second half) with c1 = 1.70158, c2 = c1 x 1.525,
// c3 = c1 + 1, c4 = 2 pi / 3, c5 = 2 pi / 4.5. Some are known values: InOutSine(0.25) =
// (1 - sqrt(2)/2) / 2 = 0.1464466, InOutQuad(0.75) = 0.875, InExpo(0.5) = 2^-5 = 0.03125,
// InOutExpo(0.45) = 2^-2 = 0.25, OutBack's overshoot of about 10 % (1.0983885 at 0.55),
// OutBounce(0.25) = 7.5625 / 16 = 0.4726562 on its first arc.
TEST(Ease, EveryFamilyAtPointsInBothHalves) {
  const float at[] = {0.1f, 0.25f, 0.45f, 0.5f, 0.55f, 0.75f, 0.9f};
  const struct {
    Ease ease;
    float expected[7];
  } cases[] = {
      // t
      {Ease::Linear, {0.1, 0.25, 0.45, 0.5, 0.55, 0.75, 0.9}},
      // 1 - cos(t pi/2)
      {Ease::InSine, {0.0123117, 0.0761205, 0.239594, 0.2928932, 0.350552, 0.6173166, 0.8435655}},
      // sin(t pi/2)
      {Ease::OutSine, {0.1564345, 0.3826834, 0.649448, 0.7071068, 0.760406, 0.9238795, 0.9876883}},
      // (1 - cos(pi t)) / 2
      {Ease::InOutSine, {0.0244717, 0.1464466, 0.4217828, 0.5, 0.5782172, 0.8535534, 0.9755283}},
      // t^2
      {Ease::InQuad, {0.01, 0.0625, 0.2025, 0.25, 0.3025, 0.5625, 0.81}},
      // 1 - (1 - t)^2
      {Ease::OutQuad, {0.19, 0.4375, 0.6975, 0.75, 0.7975, 0.9375, 0.99}},
      // 2 t^2 | 1 - (2 - 2t)^2 / 2
      {Ease::InOutQuad, {0.02, 0.125, 0.405, 0.5, 0.595, 0.875, 0.98}},
      // t^3
      {Ease::InCubic, {0.001, 0.015625, 0.091125, 0.125, 0.166375, 0.421875, 0.729}},
      // 1 - (1 - t)^3
      {Ease::OutCubic, {0.271, 0.578125, 0.833625, 0.875, 0.908875, 0.984375, 0.999}},
      // 4 t^3 | 1 - (2 - 2t)^3 / 2
      {Ease::InOutCubic, {0.004, 0.0625, 0.3645, 0.5, 0.6355, 0.9375, 0.996}},
      // t^4
      {Ease::InQuart, {0.0001, 0.0039062, 0.0410063, 0.0625, 0.0915063, 0.3164062, 0.6561}},
      // 1 - (1 - t)^4
      {Ease::OutQuart, {0.3439, 0.6835938, 0.9084937, 0.9375, 0.9589937, 0.9960938, 0.9999}},
      // 8 t^4 | 1 - (2 - 2t)^4 / 2
      {Ease::InOutQuart, {0.0008, 0.03125, 0.32805, 0.5, 0.67195, 0.96875, 0.9992}},
      // t^5
      {Ease::InQuint, {0.00001, 0.0009766, 0.0184528, 0.03125, 0.0503284, 0.2373047, 0.59049}},
      // 1 - (1 - t)^5
      {Ease::OutQuint, {0.40951, 0.7626953, 0.9496716, 0.96875, 0.9815472, 0.9990234, 0.99999}},
      // 16 t^5 | 1 - (2 - 2t)^5 / 2
      {Ease::InOutQuint, {0.00016, 0.015625, 0.295245, 0.5, 0.704755, 0.984375, 0.99984}},
      // 2^(10t - 10)
      {Ease::InExpo, {0.0019531, 0.0055243, 0.0220971, 0.03125, 0.0441942, 0.1767767, 0.5}},
      // 1 - 2^(-10t)
      {Ease::OutExpo, {0.5, 0.8232233, 0.9558058, 0.96875, 0.9779029, 0.9944757, 0.9980469}},
      // 2^(20t - 10) / 2 | (2 - 2^(10 - 20t)) / 2
      {Ease::InOutExpo, {0.0019531, 0.015625, 0.25, 0.5, 0.75, 0.984375, 0.9980469}},
      // 1 - sqrt(1 - t^2)
      {Ease::InCirc, {0.0050126, 0.0317542, 0.1069714, 0.1339746, 0.1648353, 0.3385622, 0.5641101}},
      // sqrt(1 - (t - 1)^2)
      {Ease::OutCirc, {0.4358899, 0.6614378, 0.8351647, 0.8660254, 0.8930286, 0.9682458, 0.9949874}},
      // (1 - sqrt(1 - (2t)^2)) / 2 | (sqrt(1 - (2 - 2t)^2) + 1) / 2
      {Ease::InOutCirc, {0.0101021, 0.0669873, 0.2820551, 0.5, 0.7179449, 0.9330127, 0.9898979}},
      // c3 t^3 - c1 t^2
      {Ease::InBack, {-0.0143142, -0.0641366, -0.0983885, -0.0876975, -0.0652526, 0.1825903, 0.591172}},
      // 1 + c3 (t - 1)^3 + c1 (t - 1)^2
      {Ease::OutBack, {0.408828, 0.8174097, 1.0652526, 1.0876975, 1.0983885, 1.0641366, 1.0143142}},
      // (2t)^2 ((c2 + 1) 2t - c2) / 2 | ((2t - 2)^2 ((c2 + 1)(2t - 2) + c2) + 2) / 2
      {Ease::InOutBack, {-0.0375186, -0.0996818, 0.2594062, 0.5, 0.7405938, 1.0996818, 1.0375186}},
      // -2^(10t - 10) sin((10t - 10.75) c4)
      {Ease::InElastic, {0.0019531, -0.0055243, 0.0110485, -0.015625, -0.0441942, 0.0883883, -0.25}},
      // 2^(-10t) sin((10t - 0.75) c4) + 1
      {Ease::OutElastic, {1.25, 0.9116117, 1.0441942, 1.015625, 0.9889515, 1.0055243, 0.9980469}},
      // -2^(20t - 10) sin((20t - 11.125) c5) / 2 | 2^(10 - 20t) sin((20t - 11.125) c5) / 2 + 1
      {Ease::InOutElastic, {0.0003392, 0.0119694, 0.043412, 0.5, 0.956588, 0.9880306, 0.9996608}},
      // 1 - OutBounce(1 - t)
      {Ease::InBounce, {0.011875, 0.0273438, 0.2498438, 0.234375, 0.1810938, 0.5273438, 0.924375}},
      // 7.5625 t^2 on [0, 1/2.75), then arcs + 0.75, 0.9375, 0.984375
      {Ease::OutBounce, {0.075625, 0.4726562, 0.8189062, 0.765625, 0.7501562, 0.9726562, 0.988125}},
      // (1 - OutBounce(1 - 2t)) / 2 | (1 + OutBounce(2t - 1)) / 2
      {Ease::InOutBounce, {0.03, 0.1171875, 0.4621875, 0.5, 0.5378125, 0.8828125, 0.97}},
  };
  static_assert(std::size(cases) == static_cast<std::size_t>(Ease::InOutBounce) + 1, "every family");
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < std::size(at); ++i) {
      EXPECT_NEAR(applyEase(c.ease, at[i]), c.expected[i], 2e-6f) << easeName(c.ease) << " at " << at[i];
    }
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
