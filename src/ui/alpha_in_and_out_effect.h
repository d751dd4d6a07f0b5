#pragma once

#include <functional>

#include "engine/ui/graphic.h"
#include "ui/in_and_out_effect.h"

namespace bingo::ui {

// Fades a canvas group in, holds, and fades it out; or only fades it out.
class AlphaInAndOutEffect : public InAndOutEffect {
 public:
  AlphaInAndOutEffect() { delay_time = 2.0f; }
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  float delay = 0.0f;

  using BaseEffect::Init;
  void Init(float delaySeconds, std::function<void()> callback);
  void InitMoveOut(std::function<void()> callback);

 protected:
  void awake() override;
  std::optional<engine::motion::TweenSpec> moveIn() override;
  std::optional<engine::motion::TweenSpec> moveOut() override;
  float holdTime() const override { return delay_time > delay ? delay_time : delay; }

 private:
  engine::ui::CanvasGroup* group();
};

}  // namespace bingo::ui
