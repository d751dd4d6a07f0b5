/*
 * Builds the tween sequences of the in-and-out effects from the moves a subclass supplies, and
 * keeps the running one in `sequence` so that the next play can kill it.
 */
#include "ui/in_and_out_effect.h"

namespace bingo::ui {

using namespace engine::motion;

void InAndOutEffect::Play() {
  killTween(*this, sequence);
  std::optional<TweenSpec> in = moveIn();
  std::optional<TweenSpec> out = moveOut();
  // A missing move ends the play here: the old sequence is already killed and completeCallback is
  // not called.
  if (!in || !out) return;
  sequence = effectSequence(*this)
                 .append(std::move(*in))
                 .appendInterval(holdTime())
                 .append(std::move(*out))
                 .appendCallback([this] { invokeCopy(completeCallback); });
}

void InAndOutEffect::PlayMoveOut() {
  killTween(*this, sequence);
  std::optional<TweenSpec> out = moveOut();
  if (!out) return;
  sequence = effectSequence(*this)
                 .append(std::move(*out))
                 .setDelay(holdTime())
                 .appendCallback([this] { invokeCopy(completeCallback); });
}

}  // namespace bingo::ui
