#pragma once

#include "ui/base_effect.h"

namespace bingo::ui {

// Bobs its object up and back `actTimes` times per cycle, forever.
class FloatCycleEffect : public BaseEffect {
 public:
  float distance = 0.0f;
  float move_time = 0.0f;
  engine::motion::AnimationCurve move_curve;
  int actTimes = 1;
  float delayTime = 0.0f;
  bool IsAutoPlay = false;
  engine::motion::TweenHandle sequence;

  void Play() override;
  void Stop();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bingo::ui
