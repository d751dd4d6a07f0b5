#pragma once

#include <memory>

#include "engine/ui/image.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// A picture that rises, waits and fades out.
class FloatImageEffect : public BaseEffect {
 public:
  float distance = 0.0f;
  float move_time = 0.0f;
  engine::motion::AnimationCurve move_curve;
  float delay_time = 0.0f;
  float fade_time = 0.0f;
  engine::motion::AnimationCurve fade_curve;
  engine::motion::TweenHandle sequence;
  engine::ui::Image* img_render = nullptr;

  // Sets the image's sprite (the name is the program's own).
  void SetText(std::shared_ptr<const engine::ui::Sprite> sprite);
  void Init() override;
  void Play() override;

 private:
  engine::ui::Image* image();
};

}  // namespace bingo::ui
