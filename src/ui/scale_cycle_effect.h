#pragma once

#include "ui/cycle_effect.h"

namespace bingo::ui {

// Pulses its object's uniform scale between two values, forever.
class ScaleCycleEffect : public CycleEffect {
 public:
  float beginScale = 1.0f;
  float endScale = 1.0f;
  float toEndScaleTime = 0.0f;
  engine::motion::AnimationCurve toEndScaleCurve;
  float toBeginScaleTime = 0.0f;
  engine::motion::AnimationCurve toBeginScaleCurve;

  using BaseEffect::Init;
  void Init(float min, float max);
  // Stops a running pulse and resets the scale to beginScale.
  void Kill() override;

 protected:
  engine::motion::Sequence buildCycle(engine::ui::RectTransform& rect) override;
};

}  // namespace bingo::ui
