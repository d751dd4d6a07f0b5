/*
 * Starts the pulse at the larger scale: Init(0.9, 1.1) sets beginScale to 1.1, and buildCycle()
 * then shrinks to 0.9 and grows back.
 */
#include "ui/scale_cycle_effect.h"

#include "engine/scene_object.h"

namespace bingo::ui {

using namespace engine::motion;

void ScaleCycleEffect::Init(float min, float max) {
  beginScale = max;
  endScale = min;
}

Sequence ScaleCycleEffect::buildCycle(engine::ui::RectTransform& rect) {
  rect.setLocalScale(beginScale);
  Sequence s = effectSequence(*this);
  s.append(scaleTo(&rect, endScale, toEndScaleTime).ease(toEndScaleCurve))
      .append(scaleTo(&rect, beginScale, toBeginScaleTime).ease(toBeginScaleCurve));
  return s;
}

void ScaleCycleEffect::Kill() {
  // With no tween running the scale is left as it is.
  if (!tweenRunning(*this, sequence)) return;
  Stop();
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setLocalScale(beginScale);
}

}  // namespace bingo::ui
