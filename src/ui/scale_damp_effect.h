#pragma once

#include <functional>

#include "ui/base_effect.h"

namespace bingo::ui {

// A damped bounce: up to MaxScale, then smaller and smaller swings around 1, settling at 1.
class ScaleDampEffect : public BaseEffect {
 public:
  float beginScale = 1.0f;
  float MaxScale = 1.0f;
  float dampScale = 0.5f;
  float scaleTime = 0.0f;
  int scaleChangeCount = 1;
  engine::motion::AnimationCurve scaleCurve;
  engine::motion::TweenHandle sequence;
  float currentScale = 1.0f;
  float currentTime = 0.0f;
  int currentCount = 0;
  std::function<void()> onCompletedCallback;
  float fPlayDelay = 0.0f;
  float fIntervalTime = 0.0f;

  using BaseEffect::Init;
  void Init(float begin, float max, float damp);
  void Init(std::function<void()> callback, float delayTime, float intervalTime);
  void Play() override;
  void Kill() override;
};

}  // namespace bingo::ui
