/*
 * Slides a rectangle from begin_anch_pos to its placed position, then calls back. The placed
 * position is recorded before the first move and serves as the target of every run.
 */
#include "ui/move_effect.h"

#include "engine/scene_object.h"
#include "ui/base_effect.h"

namespace bingo::ui {

using namespace engine::motion;

void MoveEffect::Initialize() {
  if (!rect) rect = object().getComponent<engine::ui::RectTransform>();
  if (rect) end_anch_pos = rect->anchoredPosition();
}

void MoveEffect::onEnable() {
  // Recording only once keeps a later enable from taking a moved position as the target.
  if (!rect) Initialize();
  if (is_auto_play) Play();
}

void MoveEffect::Play() {
  killTween(*this, sequence);
  if (!rect) Initialize();
  if (!rect) return;
  rect->setAnchoredPosition(begin_anch_pos);
  sequence = effectSequence(*this)
                 .append(moveAnchored(rect, end_anch_pos, move_time).ease(move_curve))
                 .appendCallback([this] { invokeCopy(completeCallback); });
}

void MoveEffect::onDisable() {
  killTween(*this, sequence);
  // A move cut short by disabling still leaves the rectangle at its placed position.
  if (rect) rect->setAnchoredPosition(end_anch_pos);
}

}  // namespace bingo::ui
