#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/motion/tween.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

// Moves its rectangle from a designer-set start to where it was placed.
class MoveEffect : public engine::Component {
 public:
  float move_time = 0.0f;
  engine::motion::AnimationCurve move_curve;
  engine::ui::Vec2 begin_anch_pos;
  bool is_auto_play = false;
  engine::motion::TweenHandle sequence;
  std::function<void()> completeCallback;
  engine::ui::RectTransform* rect = nullptr;
  engine::ui::Vec2 end_anch_pos;

  void Initialize();
  void Play();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bingo::ui
