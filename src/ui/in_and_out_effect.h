#pragma once

#include <functional>
#include <optional>

#include "ui/base_effect.h"

namespace bingo::ui {

// Base of the effects that move something in, hold it, and move it out (Play), or only move it
// out after the hold (PlayMoveOut), calling completeCallback at the end. Each new play kills the
// one before it.
class InAndOutEffect : public BaseEffect {
 public:
  float move_in_time = 0.0f;
  engine::motion::AnimationCurve move_in_curve;
  float delay_time = 0.0f;
  float move_out_time = 0.0f;
  engine::motion::AnimationCurve move_out_curve;
  engine::motion::TweenHandle sequence;
  std::function<void()> completeCallback;

  void Play() final;
  void PlayMoveOut();

 protected:
  // The in and out moves with their durations and curves; none when the object cannot move.
  virtual std::optional<engine::motion::TweenSpec> moveIn() = 0;
  virtual std::optional<engine::motion::TweenSpec> moveOut() = 0;
  virtual float holdTime() const { return delay_time; }
};

}  // namespace bingo::ui
