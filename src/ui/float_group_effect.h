/*
 * Declares an effect that moves and fades a whole group, with its timing set in public fields and
 * its run held in one tween handle. Init and Play are separate so that content and delay can be
 * set between runs.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// A group (picture and text) that rises from its origin, waits and fades out.
class FloatGroupEffect : public BaseEffect {
 public:
  float distance = 0.0f;
  float move_time = 0.0f;
  engine::motion::AnimationCurve move_curve;
  float delay_time = 0.0f;
  float fade_time = 0.0f;
  engine::motion::AnimationCurve fade_curve;
  std::function<void()> OnCompleted;
  engine::motion::TweenHandle sequence;
  // Found or added on first use by group().
  engine::ui::CanvasGroup* canvasGroup = nullptr;
  // This and txt_render must be assigned from outside; while null, their setters do nothing.
  engine::ui::Image* img_render = nullptr;
  engine::ui::Text* txt_render = nullptr;
  // Anchored position that Init restores, until SetOriginPosition replaces it.
  engine::ui::Vec2 originPosition{-177.0f, 37.0f};
  float begin_delay_time = 0.0f;

  void SetSprite(std::shared_ptr<const engine::ui::Sprite> sprite);
  void SetText(const std::string& text);
  void SetOriginPosition();
  void Init() override;
  void Init(float delay);
  void Play() override;

 private:
  engine::ui::CanvasGroup* group();
};

}  // namespace bingo::ui
