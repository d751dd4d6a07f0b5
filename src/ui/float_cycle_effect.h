#pragma once

#include "ui/cycle_effect.h"

namespace bingo::ui {

// Bobs its object up and back `actTimes` times per cycle, forever.
class FloatCycleEffect : public CycleEffect {
 public:
  float distance = 0.0f;
  float move_time = 0.0f;
  engine::motion::AnimationCurve move_curve;
  int actTimes = 1;
  float delayTime = 0.0f;

 protected:
  engine::motion::Sequence buildCycle(engine::ui::RectTransform& rect) override;
};

}  // namespace bingo::ui
