#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace bingo::engine::motion {

// The standard easing families (their published formulas), and Curve for a designer's curve.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Curve,
};

// The overshoot of the Back family.
inline constexpr float kBackOvershoot = 1.70158f;

// Progress at normalised time t (clamped to 0..1). Curve reads as Linear here.
float applyEase(Ease ease, float t);
// "OutBack" -> Ease::OutBack; none for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

// One key of a designer curve: a value at a time with the slopes arriving and leaving it.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A designer's curve: cubic Hermite segments between key frames, held before the first key and
// after the last. Copies share their keys, so tweens can carry one without allocating.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line from (0, 0) to (1, 1).
  static AnimationCurve linear();

  float evaluate(float t) const;
  const std::vector<Keyframe>& keys() const;
  bool empty() const { return !keys_ || keys_->empty(); }
  // The time of the last key; 0 without keys.
  float length() const;
  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) { return a.keys() == b.keys(); }

 private:
  std::shared_ptr<const std::vector<Keyframe>> keys_;
};

// How a tween turns time into progress: a standard ease, or a curve (an empty curve is linear).
struct Easing {
  Ease ease = Ease::OutQuad;
  AnimationCurve curve;

  Easing() = default;
  Easing(Ease e) : ease(e) {}  // NOLINT(google-explicit-constructor): an ease is an easing
  Easing(AnimationCurve c) : ease(Ease::Curve), curve(std::move(c)) {}  // NOLINT(google-explicit-constructor)
  float operator()(float t) const;
};

}  // namespace bingo::engine::motion
