#pragma once

#include "engine/component.h"
#include "ui/rotate_effect.h"

namespace bingo::ui {

// The endless full turn of RotateEffect with a period of 1.2 seconds, from its first frame.
class RotateController : public engine::Component {
 public:
  static constexpr float kPeriod = 1.2f;

 protected:
  void start() override { RotateEffect::spin(*this, kPeriod); }
};

}  // namespace bingo::ui
