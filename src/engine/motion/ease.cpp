/*
 * Turns normalised time into progress, by formula or by a keyed curve. Easing picks the path: a
 * named ease goes to applyEase, a curve with keys to AnimationCurve::evaluate. The formulas run
 * from 0 to 1, though some leave that range on the way. A curve sorts its keys once, on
 * construction, and shares them read-only afterwards; evaluate relies on that order.
 */
#include "engine/motion/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace bingo::engine::motion {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four pieces of one parabola, shifted so that neighbours meet at 1; the later ones dip to 0.75,
// 0.9375 and 0.984375. For t = 0.5 the second piece applies: t becomes about -0.045 and the result
// is about 0.766.
float outBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.0f / d1) return n1 * t * t;
  if (t < 2.0f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// An ease-in power family and its mirrored forms.
float powIn(float t, int n) {
  return std::pow(t, static_cast<float>(n));
}
float powOut(float t, int n) {
  return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
// The ease-in fills the first half and its mirror image the second, meeting at 0.5. With n = 2, t
// = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float powInOut(float t, int n) {
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

// Both name lookups read this table, so a new Ease needs an entry here and a larger array size;
// without one, easeName falls back to "Linear".
constexpr std::array<std::pair<Ease, std::string_view>, 32> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"}, {Ease::Curve, "Curve"},
}};

}  // namespace

float applyEase(Ease ease, float t) {
  // Only the input is clamped. This keeps the square roots of the Circ cases on non-negative
  // numbers, while Back and Elastic results may still pass 0 or 1.
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = c1 * 1.525f;
  constexpr float c3 = c1 + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f;
  constexpr float c5 = 2.0f * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear:
    case Ease::Curve:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return powIn(t, 2);
    case Ease::OutQuad:
      return powOut(t, 2);
    case Ease::InOutQuad:
      return powInOut(t, 2);
    case Ease::InCubic:
      return powIn(t, 3);
    case Ease::OutCubic:
      return powOut(t, 3);
    case Ease::InOutCubic:
      return powInOut(t, 3);
    case Ease::InQuart:
      return powIn(t, 4);
    case Ease::OutQuart:
      return powOut(t, 4);
    case Ease::InOutQuart:
      return powInOut(t, 4);
    case Ease::InQuint:
      return powIn(t, 5);
    case Ease::OutQuint:
      return powOut(t, 5);
    case Ease::InOutQuint:
      return powInOut(t, 5);
    case Ease::InExpo:
      // The power alone gives 2^-10, about 0.001, at t = 0, so the end point is set exactly. The
      // other Expo and Elastic cases pin their ends for the same reason.
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      // Starts at 0, since 1 - c3 + c1 = 0, and overshoots before settling: t = 0.5 gives about
      // 1.088.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      float u = 2.0f * t;
      return t < 0.5f ? (u * u * ((c2 + 1.0f) * u - c2)) / 2.0f
                      : ((u - 2.0f) * (u - 2.0f) * ((c2 + 1.0f) * (u - 2.0f) + c2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
    case Ease::OutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f
                 ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                 : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBounce:
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
  for (const auto& [ease, n] : kNames) {
    if (n == name) return ease;
  }
  return std::nullopt;
}

std::string_view easeName(Ease ease) {
  for (const auto& [e, n] : kNames) {
    if (e == ease) return n;
  }
  return "Linear";
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // Stable, so keys at the same time keep their given order; two such keys make a jump.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::make_shared<const std::vector<Keyframe>>(std::move(keys));
}

AnimationCurve AnimationCurve::linear() {
  // Tangents of 1 match the slope of the line; with 0 the segment would be an S-curve.
  return AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

const std::vector<Keyframe>& AnimationCurve::keys() const {
  // Lets a default curve compare equal to one built from an empty list.
  static const std::vector<Keyframe> none;
  return keys_ ? *keys_ : none;
}

float AnimationCurve::length() const {
  return empty() ? 0.0f : keys_->back().time;
}

float AnimationCurve::evaluate(float t) const {
  if (empty()) return 0.0f;
  const std::vector<Keyframe>& k = *keys_;
  // These two checks leave only times strictly between the first and last key, so the search below
  // finds a key that has another before it.
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  auto next =
      std::upper_bound(k.begin(), k.end(), t, [](float v, const Keyframe& key) { return v < key.time; });
  // b is the first key later than t and a the last one at or before it.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float s = (t - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Infinite tangents mark a step: hold the left value until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  // Tangents are slopes per unit of time, so span scales them to the segment. Keys (0, 0) and (2,
  // 4) with zero tangents at t = 0.5 give s = 0.25, h01 = 0.15625 and a result of 0.625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float Easing::operator()(float t) const {
  if (ease != Ease::Curve) return applyEase(ease, t);
  if (curve.empty()) return std::clamp(t, 0.0f, 1.0f);
  // The part of a curve after time 1 is not reached through an Easing.
  return curve.evaluate(std::clamp(t, 0.0f, 1.0f));
}

}  // namespace bingo::engine::motion
