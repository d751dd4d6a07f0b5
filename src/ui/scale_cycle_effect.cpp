/*
 * Runs one endless two-leg scale tween, from beginScale to endScale and back, and holds its handle
 * so that Play does not start a second one.
 */
#include "ui/scale_cycle_effect.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

// The pulse starts at max: Init(0.9, 1.1) begins at 1.1 and shrinks to 0.9 first.
void ScaleCycleEffect::Init(float min, float max) {
  beginScale = max;
  endScale = min;
}

void ScaleCycleEffect::Play() {
  if (tweenRunning(*this, sequence)) return;
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  rect->setLocalScale(beginScale);
  sequence = effectSequence(*this)
                 .append(scaleTo(rect, endScale, toEndScaleTime).ease(toEndScaleCurve))
                 .append(scaleTo(rect, beginScale, toBeginScaleTime).ease(toBeginScaleCurve))
                 .setLoops(TweenManager::kForever);
}

void ScaleCycleEffect::Kill() {
  // With no pulse running the scale stays untouched.
  if (!tweenRunning(*this, sequence)) return;
  killTween(*this, sequence);
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setLocalScale(beginScale);
}

void ScaleCycleEffect::onEnable() {
  if (IsAutoPlay) Play();
}

}  // namespace bingo::ui
