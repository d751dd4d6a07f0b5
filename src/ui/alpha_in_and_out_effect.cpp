/*
 * Builds the fades as tween sequences on a canvas group, which is found or added on first need.
 * Init or InitMoveOut sets the starting alpha and the callback, and the matching play method then
 * starts from the alpha it finds, so the set-up call comes first.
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
  delay = delaySeconds;
  group()->setAlpha(0.0f);
  completeCallback = std::move(callback);
}

void AlphaInAndOutEffect::Play() {
  // Stops the earlier run, so two sequences never drive the same alpha.
  killTween(*this, sequence);
  auto* g = group();
  Sequence s = effectSequence(*this);
  s.append(fade(g, 1.0f, move_in_time).ease(move_in_curve))
      .appendInterval(holdTime())
      .append(fade(g, 0.0f, move_out_time).ease(move_out_curve))
      .appendCallback([this] { invokeCopy(completeCallback); });
  sequence = s;
}

void AlphaInAndOutEffect::InitMoveOut(std::function<void()> callback) {
  group()->setAlpha(1.0f);
  completeCallback = std::move(callback);
}

void AlphaInAndOutEffect::PlayMoveOut() {
  killTween(*this, sequence);
  Sequence s = effectSequence(*this);
  s.append(fade(group(), 0.0f, move_out_time).ease(move_out_curve))
      .setDelay(holdTime())
      .appendCallback([this] { invokeCopy(completeCallback); });
  sequence = s;
}

}  // namespace bingo::ui
