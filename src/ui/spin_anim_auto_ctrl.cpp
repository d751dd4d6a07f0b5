/*
 * On enable, queues the configured animations on track 0, schedules a delayed Show and hides the
 * listed objects, which come back with that call or when the component is disabled.
 */
#include "ui/spin_anim_auto_ctrl.h"

#include "engine/motion/tween.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::ui {

engine::motion::SkeletonAnimation* SpinAnimAutoCtrl::SpinAnim() {
  // The skeleton is cached weakly and looked up again once the reference is empty, so the result
  // can be null.
  if (!anim_)
    anim_ = engine::WeakRef<engine::motion::SkeletonAnimation>(
        object().getComponent<engine::motion::SkeletonAnimation>());
  return anim_.get();
}

void SpinAnimAutoCtrl::onEnable() {
  Play();
  Hide();
}

void SpinAnimAutoCtrl::Play() {
  if (auto* anim = SpinAnim()) {
    float delay = 0.0f;  // the track times of the entries queued so far
    for (std::size_t i = 0; i < objs_ani.size(); ++i) {
      const SpinAnimCtrlCfg& cfg = objs_ani[i];
      engine::motion::TrackEntryRef entry = i == 0 ? anim->setAnimation(0, cfg.name, cfg.isLoop)
                                                   : anim->addAnimation(0, cfg.name, cfg.isLoop, delay);
      if (entry) delay += entry->trackTime();
    }
  }
  // The tween layer's delayed call on real time; it dies with this component.
  engine::motion::TweenManager::of(world()).delayedCall(
      times_hide, [this] { Show(); }, this, true);
}

void SpinAnimAutoCtrl::setHidden(bool hidden) {
  for (const ObjectRef& ref : objs_hide) {
    engine::SceneObject* o = ref.get();
    // Skips its own object and its ancestors: switching one of them off would disable this
    // component, and onDisable would show the objects again.
    if (o && !isSelfOrAncestor(o, object())) o->setActive(!hidden);
  }
}

void SpinAnimAutoCtrl::Hide() {
  setHidden(true);
}

void SpinAnimAutoCtrl::Show() {
  setHidden(false);
}

}  // namespace bingo::ui
