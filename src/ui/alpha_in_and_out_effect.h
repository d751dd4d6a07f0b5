/*
 * Holds the timings, curves and running tween of a fade whose visible pause is shared by both ways
 * of playing it.
 */
#pragma once

#include <functional>

#include "engine/ui/graphic.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Fades a canvas group in, holds, and fades it out; or only fades it out.
class AlphaInAndOutEffect : public BaseEffect {
 public:
  float move_in_time = 0.0f;
  engine::motion::AnimationCurve move_in_curve;
  float delay_time = 2.0f;
  float move_out_time = 0.0f;
  engine::motion::AnimationCurve move_out_curve;
  engine::motion::TweenHandle sequence;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  std::function<void()> completeCallback;
  float delay = 0.0f;

  using BaseEffect::Init;
  void Init(float delaySeconds, std::function<void()> callback);
  void Play() override;
  void InitMoveOut(std::function<void()> callback);
  void PlayMoveOut();

 protected:
  void awake() override;

 private:
  engine::ui::CanvasGroup* group();
  // The longer of the two waits, not their sum: 2 s and a delay of 3 s hold for 3 s.
  float holdTime() const { return delay_time > delay ? delay_time : delay; }
};

}  // namespace bingo::ui
