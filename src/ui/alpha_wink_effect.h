/*
 * Keeps separate times and curves for the two halves of the blink, which starts by itself only
 * with bAutoPlay.
 */
#pragma once

#include "engine/ui/image.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Blinks an image between two alphas, forever.
class AlphaWinkEffect : public BaseEffect {
 public:
  bool bAutoPlay = false;
  float beginAlpha = 1.0f;
  float endAlpha = 0.0f;
  float beTime = 0.0f;
  engine::motion::AnimationCurve beCurve;
  float ebTime = 0.0f;
  engine::motion::AnimationCurve ebCurve;
  engine::motion::TweenHandle sequence;
  engine::ui::Image* img_render = nullptr;

  using BaseEffect::Init;
  // Only stores the alphas; a blink already running keeps its old ones until Play.
  void Init(float begin, float end);
  void Play() override;

 protected:
  void start() override;
};

}  // namespace bingo::ui
