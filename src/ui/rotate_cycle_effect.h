#pragma once

#include "ui/cycle_effect.h"

namespace bingo::ui {

// Turns its object by `beginZ` once, then rocks it between two Z angles, forever.
class RotateCycleEffect : public CycleEffect {
 public:
  float beginZ = 0.0f;
  float endZ = 0.0f;
  float toEndTime = 0.0f;
  int shackTimes = 1;
  float delayTime = 0.0f;
  engine::motion::AnimationCurve toEndCurve;
  float toBeginTime = 0.0f;
  engine::motion::AnimationCurve toBeginCurve;

  using BaseEffect::Init;
  void Init(float min, float max);

 protected:
  engine::motion::Sequence buildCycle(engine::ui::RectTransform& rect) override;
};

}  // namespace bingo::ui
