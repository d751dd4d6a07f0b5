/*
 * Bobs the object in world space with an endlessly looping sequence. Enabling starts it when
 * IsAutoPlay is set; since the loop has no end of its own, Stop or disabling must end it.
 */
#include "ui/float_cycle_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

void FloatCycleEffect::Play() {
  // Starting again in mid-bob would take a raised height as the new y0.
  if (tweenRunning(*this, sequence)) return;
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  const float y0 = rect->worldPosition().y;
  const float up = y0 + distance * kCanvasUnitsPerDistance;
  Sequence s = effectSequence(*this);
  for (int i = 0; i < repeats(actTimes); ++i) {
    // Each pass adds a leg up and a leg back to y0, so a cycle ends where it began and loops
    // without a jump.
    s.append(moveWorldY(rect, up, move_time).ease(move_curve))
        .append(moveWorldY(rect, y0, move_time).ease(move_curve));
  }
  sequence = s.setDelay(delayTime).setLoops(TweenManager::kForever);
}

void FloatCycleEffect::Stop() {
  killTween(*this, sequence);
}

void FloatCycleEffect::onEnable() {
  if (IsAutoPlay) Play();
}

void FloatCycleEffect::onDisable() {
  Stop();
}

}  // namespace bingo::ui
