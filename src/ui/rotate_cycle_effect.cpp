/*
 * Builds one endless sequence of there-and-back Z rotations in Play and keeps its handle, so a
 * second Play while it runs does nothing and Stop can end it.
 */
#include "ui/rotate_cycle_effect.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::ui {

using namespace engine::motion;

void RotateCycleEffect::Init(float min, float max) {
  beginZ = max;
  endZ = min;
}

void RotateCycleEffect::Play() {
  if (tweenRunning(*this, sequence)) return;
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  rect->setRotation(rect->rotation() + beginZ);
  Sequence s = effectSequence(*this);
  // Each pass appends one swing to endZ and back to beginZ, so two passes put four rotations in
  // every loop.
  for (int i = 0; i < repeats(shackTimes); ++i) {
    s.append(rotateTo(rect, endZ, toEndTime).ease(toEndCurve))
        .append(rotateTo(rect, beginZ, toBeginTime).ease(toBeginCurve));
  }
  sequence = s.setDelay(delayTime).setLoops(TweenManager::kForever);
}

void RotateCycleEffect::Stop() {
  killTween(*this, sequence);
}

void RotateCycleEffect::onEnable() {
  if (IsAutoPlay) Play();
}

}  // namespace bingo::ui
