#pragma once

#include "engine/component.h"
#include "engine/ui/geometry.h"

namespace bingo::ui {

// Spins its object about the vertical (Y) axis at 100 degrees per second. Screens are flat and
// seen straight on, so the turn shows as the X scale following the cosine of the angle.
class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;

  engine::ui::Vec2 angle;  // Euler angles about X and Y, degrees

 protected:
  void start() override;
  void update() override;

 private:
  float baseScaleX_ = 1.0f;
};

}  // namespace bingo::ui
