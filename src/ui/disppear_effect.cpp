/*
 * Fades the object out, folds it flat, then reports completion, all as one tween sequence. The
 * stored handle lets a replay or a disable cancel the run.
 */
#include "ui/disppear_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

void DisppearEffect::PlayDissapear(std::function<void()> callback) {
  // The sequence reads completeCallback when it ends, so the old run must go before the new
  // callback is stored.
  killTween(*this, sequence);
  completeCallback = std::move(callback);
  if (!canvasGroup) canvasGroup = object().getComponent<engine::ui::CanvasGroup>();
  if (!canvasGroup) canvasGroup = object().addComponent<engine::ui::CanvasGroup>();
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  canvasGroup->setAlpha(1.0f);
  Sequence s = effectSequence(*this);
  s.append(fade(canvasGroup, 0.0f, alpha_time).ease(alpha_curve));
  // Without a rectangle the fold is skipped, and the callback follows the fade directly.
  if (rect) s.append(scaleYTo(rect, 0.0f, scale_time).ease(scale_curve));
  s.appendCallback([this] { invokeCopy(completeCallback); });
  sequence = s;
}

void DisppearEffect::onDisable() {
  killTween(*this, sequence);
}

}  // namespace bingo::ui
