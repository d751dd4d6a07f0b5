#pragma once

#include <functional>

#include "ui/base_effect.h"

namespace bingo::ui {

// Pulses its object's uniform scale between two values, forever.
class ScaleCycleEffect : public BaseEffect {
 public:
  float beginScale = 1.0f;
  float endScale = 1.0f;
  float toEndScaleTime = 0.0f;
  engine::motion::AnimationCurve toEndScaleCurve;
  float toBeginScaleTime = 0.0f;
  engine::motion::AnimationCurve toBeginScaleCurve;
  bool IsAutoPlay = false;
  engine::motion::TweenHandle sequence;

  using BaseEffect::Init;
  void Init(float min, float max);
  void Play() override;
  // Stops a running pulse and resets the scale to beginScale.
  void Kill() override;

 protected:
  void onEnable() override;
  void onDisable() override { killTween(*this, sequence); }
};

}  // namespace bingo::ui
