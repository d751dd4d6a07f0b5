#pragma once

#include "ui/base_effect.h"

namespace bingo::ui {

// Turns its object a full turn (to -360 degrees, the long way) every `time` seconds of unscaled
// time, linearly, forever.
class RotateEffect : public BaseEffect {
 public:
  float time = 3.0f;
  bool IsAutoPlay = false;
  engine::motion::TweenHandle tweener;

  void Play() override;
  void Stop();

  // The endless full turn, shared with RotateController.
  static engine::motion::TweenHandle spin(engine::Component& owner, float period);

 protected:
  void onEnable() override;
  void onDisable() override { Stop(); }
};

}  // namespace bingo::ui
