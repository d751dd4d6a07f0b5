#include "ui/rotate_cycle_effect.h"

namespace bingo::ui {

using namespace engine::motion;

void RotateCycleEffect::Init(float min, float max) {
  beginZ = max;
  endZ = min;
}

Sequence RotateCycleEffect::buildCycle(engine::ui::RectTransform& rect) {
  rect.setRotation(rect.rotation() + beginZ);
  Sequence s = effectSequence(*this);
  for (int i = 0; i < repeats(shackTimes); ++i) {
    s.append(rotateTo(&rect, endZ, toEndTime).ease(toEndCurve))
        .append(rotateTo(&rect, beginZ, toBeginTime).ease(toBeginCurve));
  }
  return s.setDelay(delayTime);
}

}  // namespace bingo::ui
