/*
 * Fakes a spin about the vertical axis by rescaling the object's width each frame from an
 * accumulated angle.
 */
#include "ui/rotate.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::ui {

void Rotate::start() {
  // Kept because multiplying the already scaled width by each new cosine would compound.
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) baseScaleX_ = rect->localScale().x;
}

void Rotate::update() {
  // Wrapping keeps the angle small: 359 plus 2 becomes 1.
  angle.y = std::fmod(angle.y + kDegreesPerSecond * world().time().deltaTime(), 360.0f);
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) {
    // At 60 degrees the width is half, at 90 about zero, and at 180 fully mirrored.
    float shown = baseScaleX_ * std::cos(angle.y * 3.14159265358979f / 180.0f);
    rect->setLocalScale(engine::ui::Vec2{shown, rect->localScale().y});
  }
}

}  // namespace bingo::ui
