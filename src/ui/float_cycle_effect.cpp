/*
 * Builds one bobbing cycle as a tween sequence of paired world-space moves, up and then back.
 */
#include "ui/float_cycle_effect.h"

namespace bingo::ui {

using namespace engine::motion;

Sequence FloatCycleEffect::buildCycle(engine::ui::RectTransform& rect) {
  // Both heights are fixed before the loop, so repeats cannot drift.
  const float y0 = rect.worldPosition().y;
  const float up = y0 + distance * kCanvasUnitsPerDistance;
  Sequence s = effectSequence(*this);
  for (int i = 0; i < repeats(actTimes); ++i) {
    s.append(moveWorldY(&rect, up, move_time).ease(move_curve))
        .append(moveWorldY(&rect, y0, move_time).ease(move_curve));
  }
  return s.setDelay(delayTime);
}

}  // namespace bingo::ui
