#pragma once

#include "ui/base_effect.h"

namespace bingo::ui {

// Turns its object by `beginZ` once, then rocks it between two Z angles, forever.
class RotateCycleEffect : public BaseEffect {
 public:
  float beginZ = 0.0f;
  float endZ = 0.0f;
  float toEndTime = 0.0f;
  int shackTimes = 1;
  float delayTime = 0.0f;
  engine::motion::AnimationCurve toEndCurve;
  float toBeginTime = 0.0f;
  engine::motion::AnimationCurve toBeginCurve;
  bool IsAutoPlay = false;
  engine::motion::TweenHandle sequence;

  using BaseEffect::Init;
  void Init(float min, float max);
  void Play() override;
  void Stop();

 protected:
  void onEnable() override;
  void onDisable() override { Stop(); }
};

}  // namespace bingo::ui
