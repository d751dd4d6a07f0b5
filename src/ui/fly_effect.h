#pragma once

#include <functional>

#include "engine/ui/geometry.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Flies its object in a straight line (world space) from a start point to where it was placed,
// or to a given end.
class FlyEffect : public BaseEffect {
 public:
  float fly_time = 0.0f;
  engine::motion::AnimationCurve fly_curve;
  engine::motion::TweenHandle sequence;
  engine::ui::Vec2 endPos;
  engine::ui::Vec2 beginPos;
  std::function<void()> completeCallback;

  using BaseEffect::Init;
  void Init(engine::ui::Vec2 begin, std::function<void()> callback);
  void Init(engine::ui::Vec2 begin, engine::ui::Vec2 end, std::function<void()> callback);
  void Play() override;
  void Kill() override;

 protected:
  void awake() override;
};

}  // namespace bingo::ui
