#include "ui/move_in_and_out_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

void MoveInAndOutEffect::start() {
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  mid_pos = rect->worldPosition();
  // The world X of the screen's right edge, as the screen's canvas maps it.
  engine::ui::Canvas* canvas = rect->rootCanvas();
  const engine::ui::Vec2 screen = engine::ui::Screen::size();
  // Without a canvas, world X is taken as centred on the screen, so a width of 1000 puts the right
  // edge at 500.
  const float right = canvas ? canvas->screenToWorld({screen.x, 0.0f}).x : screen.x / 2.0f;
  // The extra fifth carries the object past the edge. With right = 500, w is 600, and an object
  // placed at X 0 travels from -600 to 600.
  const float w = 1.2f * right;
  begin_pos = mid_pos - engine::ui::Vec2{w, 0.0f};
  end_pos = mid_pos + engine::ui::Vec2{w, 0.0f};
  // Puts the object at begin_pos and clears completeCallback, so a callback has to be set after
  // start.
  Init(nullptr);
}

void MoveInAndOutEffect::place(engine::ui::Vec2 p) {
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setWorldPosition(p);
}

void MoveInAndOutEffect::Init(std::function<void()> callback) {
  place(begin_pos);
  completeCallback = std::move(callback);
}

void MoveInAndOutEffect::InitMoveOut(std::function<void()> callback) {
  place(mid_pos);
  completeCallback = std::move(callback);
}

std::optional<TweenSpec> MoveInAndOutEffect::moveIn() {
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return std::nullopt;
  return moveWorld(rect, mid_pos, move_in_time).ease(move_in_curve);
}

std::optional<TweenSpec> MoveInAndOutEffect::moveOut() {
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return std::nullopt;
  return moveWorld(rect, end_pos, move_out_time).ease(move_out_curve);
}

}  // namespace bingo::ui
