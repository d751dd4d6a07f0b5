/*
 * Supplies the fade-in and fade-out tweens for the base effect, both acting on one canvas group
 * that is looked up, or added, on first use.
 */
#include "ui/alpha_in_and_out_effect.h"

#include "engine/scene_object.h"

namespace bingo::ui {

using namespace engine::motion;

void AlphaInAndOutEffect::awake() {
  group();
}

engine::ui::CanvasGroup* AlphaInAndOutEffect::group() {
  if (!canvasGroup) canvasGroup = object().getComponent<engine::ui::CanvasGroup>();
  if (!canvasGroup) canvasGroup = object().addComponent<engine::ui::CanvasGroup>();
  return canvasGroup;
}

void AlphaInAndOutEffect::Init(float delaySeconds, std::function<void()> callback) {
  // holdTime() takes the larger of this and delay_time, so a delay below delay_time does not
  // shorten the hold.
  delay = delaySeconds;
  group()->setAlpha(0.0f);
  completeCallback = std::move(callback);
}

void AlphaInAndOutEffect::InitMoveOut(std::function<void()> callback) {
  group()->setAlpha(1.0f);
  completeCallback = std::move(callback);
}

std::optional<TweenSpec> AlphaInAndOutEffect::moveIn() {
  return fade(group(), 1.0f, move_in_time).ease(move_in_curve);
}

std::optional<TweenSpec> AlphaInAndOutEffect::moveOut() {
  return fade(group(), 0.0f, move_out_time).ease(move_out_curve);
}

}  // namespace bingo::ui
