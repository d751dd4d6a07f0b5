#pragma once

#include "engine/component.h"
#include "engine/motion/tween.h"

namespace bingo::ui {

// A scale pulse, and a blink of the object's text on unscaled time, each looping a given number
// of times (-1 forever).
class ScaleFadeCycleEffect : public engine::Component {
 public:
  static constexpr float kBlinkAlpha = 0.3f;

  float BRBeginScale = 1.0f;
  float BREndScale = 1.0f;
  float BRToEndScaleTime = 0.0f;
  engine::motion::AnimationCurve BRToEndScaleCurve;
  float BRToBeginScaleTime = 0.0f;
  engine::motion::AnimationCurve BRToBeginScaleCurve;
  bool BRIsAutoPlay = false;
  float BRToBeginFadeTime = 0.0f;
  float BRToEndedFadeTime = 0.0f;
  engine::motion::TweenHandle BRSequence;
  engine::motion::TweenHandle BRSequenceFade;

  void InitBR(float min, float max);
  void PlayBR(int times);
  void KillBR();
  void PlayFadeBR(int times);
  void KillFadeBR();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bingo::ui
