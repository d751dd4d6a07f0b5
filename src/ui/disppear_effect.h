#pragma once

#include <functional>

#include "engine/ui/graphic.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Fades a canvas group out, then folds it flat (Y scale to 0).
class DisppearEffect : public BaseEffect {
 public:
  float alpha_time = 0.0f;
  engine::motion::AnimationCurve alpha_curve;
  float scale_time = 0.0f;
  engine::motion::AnimationCurve scale_curve;
  engine::motion::TweenHandle sequence;
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  std::function<void()> completeCallback;
  float delay = 0.0f;

  void PlayDissapear(std::function<void()> callback);
  void PlayAnim() { PlayDissapear(nullptr); }

 protected:
  void onDisable() override;
};

}  // namespace bingo::ui
