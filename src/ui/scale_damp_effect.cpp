/*
 * Builds a decaying bounce as one sequence. Play computes the swings up front, so later changes to
 * the scale fields show on the next Play; Kill ends a running bounce and puts beginScale back.
 */
#include "ui/scale_damp_effect.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

void ScaleDampEffect::Init(float begin, float max, float damp) {
  beginScale = begin;
  MaxScale = max;
  dampScale = damp;
}

void ScaleDampEffect::Init(std::function<void()> callback, float delayTime, float intervalTime) {
  onCompletedCallback = std::move(callback);
  fPlayDelay = delayTime;
  fIntervalTime = intervalTime;
}

void ScaleDampEffect::Play() {
  // Play restarts a running bounce instead of leaving it alone.
  killTween(*this, sequence);
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  currentTime = scaleTime;
  currentCount = scaleChangeCount;
  rect->setLocalScale(beginScale);
  Sequence s = effectSequence(*this);
  s.append(scaleTo(rect, MaxScale, currentTime).ease(scaleCurve));
  currentScale = MaxScale;
  --currentCount;
  int steps = 1;
  // Swings end within 0.05 of 1, when scaleChangeCount is used up, or at kMaxRepeats, which bounds
  // a dampScale that never shrinks them.
  while (std::fabs(currentScale - 1.0f) > 0.05f && currentCount > 0 && steps < kMaxRepeats) {
    // With MaxScale 1.4 and dampScale 0.5 the targets run 1.4, 0.8, 1.1, each taking half the time
    // before it.
    currentScale = (1.0f - currentScale) * dampScale + 1.0f;
    currentTime *= dampScale;
    s.append(scaleTo(rect, currentScale, currentTime).ease(scaleCurve));
    --currentCount;
    ++steps;
  }
  currentTime *= dampScale;
  s.append(scaleTo(rect, 1.0f, currentTime).ease(scaleCurve));
  if (fPlayDelay > 0.0f) s.setDelay(fPlayDelay);
  if (fIntervalTime > 0.0f) s.appendInterval(fIntervalTime);
  if (onCompletedCallback) s.onComplete([this] { invokeCopy(onCompletedCallback); });
  sequence = s;
}

void ScaleDampEffect::Kill() {
  if (!tweenRunning(*this, sequence)) return;
  killTween(*this, sequence);
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setLocalScale(beginScale);
}

}  // namespace bingo::ui
