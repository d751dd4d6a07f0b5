/*
 * Runs one endless tween sequence on the object's rectangle; Play does nothing without a
 * RectTransform, and a later Play builds a fresh sequence after Stop.
 */
#include "ui/cycle_effect.h"

#include "engine/scene_object.h"

namespace bingo::ui {

void CycleEffect::Play() {
  if (tweenRunning(*this, sequence)) return;
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  sequence = buildCycle(*rect).setLoops(engine::motion::TweenManager::kForever);
}

void CycleEffect::Stop() {
  killTween(*this, sequence);
}

void CycleEffect::onEnable() {
  if (IsAutoPlay) Play();
}

void CycleEffect::onDisable() {
  Stop();
}

}  // namespace bingo::ui
