/*
 * Spins the object with one endless linear tween; Play stores its handle unless one is already
 * running, and Stop, also reached from onDisable, kills it.
 */
#include "ui/rotate_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::ui {

using namespace engine::motion;

TweenHandle RotateEffect::spin(engine::Component& owner, float period) {
  auto* rect = owner.object().getComponent<engine::ui::RectTransform>();
  // Without a RectTransform the caller gets an empty handle and nothing turns.
  if (!rect) return {};
  return effectSequence(owner)
      .append(rotateTo(rect, -360.0f, period).ease(Ease::Linear))
      .setLoops(TweenManager::kForever)
      .setUnscaled(true);
}

void RotateEffect::Play() {
  if (tweenRunning(*this, tweener)) return;
  tweener = spin(*this, time);
}

void RotateEffect::Stop() {
  killTween(*this, tweener);
}

void RotateEffect::onEnable() {
  if (IsAutoPlay) Play();
}

}  // namespace bingo::ui
