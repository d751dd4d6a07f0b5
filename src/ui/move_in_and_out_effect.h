#pragma once

#include <functional>

#include "engine/ui/geometry.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Slides its object in from beyond the left screen edge to where it was placed, holds, and out
// beyond the right edge.
class MoveInAndOutEffect : public BaseEffect {
 public:
  float move_in_time = 0.0f;
  engine::motion::AnimationCurve move_in_curve;
  float delay_time = 0.0f;
  float move_out_time = 0.0f;
  engine::motion::AnimationCurve move_out_curve;
  engine::motion::TweenHandle sequence;
  engine::ui::Vec2 begin_pos;
  engine::ui::Vec2 mid_pos;
  engine::ui::Vec2 end_pos;
  std::function<void()> completeCallback;

  using BaseEffect::Init;
  void Init(std::function<void()> callback);
  void Play() override;
  void InitMoveOut(std::function<void()> callback);
  void PlayMoveOut();

 protected:
  void start() override;

 private:
  void place(engine::ui::Vec2 p);
};

}  // namespace bingo::ui
