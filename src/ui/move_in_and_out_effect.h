#pragma once

#include <functional>

#include "engine/ui/geometry.h"
#include "ui/in_and_out_effect.h"

namespace bingo::ui {

// Slides its object in from beyond the left screen edge to where it was placed, holds, and out
// beyond the right edge.
class MoveInAndOutEffect : public InAndOutEffect {
 public:
  engine::ui::Vec2 begin_pos;
  engine::ui::Vec2 mid_pos;
  engine::ui::Vec2 end_pos;

  using BaseEffect::Init;
  void Init(std::function<void()> callback);
  void InitMoveOut(std::function<void()> callback);

 protected:
  void start() override;
  std::optional<engine::motion::TweenSpec> moveIn() override;
  std::optional<engine::motion::TweenSpec> moveOut() override;

 private:
  void place(engine::ui::Vec2 p);
};

}  // namespace bingo::ui
