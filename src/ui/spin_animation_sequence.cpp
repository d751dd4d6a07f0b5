/*
 * Runs the steps on two countdowns: anim_timer ends the current step and objs_timer shows its
 * objects. Play() starts at step 0, update() counts both down and moves on through
 * PlayAnimationItem(), and passing the last step sets is_finished and shows the objects of all
 * steps.
 */
#include "ui/spin_animation_sequence.h"

#include "engine/scene_object.h"
#include "engine/world.h"
#include "ui/ui_skin.h"

namespace bingo::ui {

engine::motion::SkeletonAnimation* SpinAnimationSequence::SpinAnim() {
  if (!anim_)
    anim_ = engine::WeakRef<engine::motion::SkeletonAnimation>(
        object().getComponent<engine::motion::SkeletonAnimation>());
  return anim_.get();
}

void SpinAnimationSequence::onEnable() {
  if (IsAutoPlay) Play();
}

void SpinAnimationSequence::Play() {
  anim_index = 0;
  is_finished = false;
  PlayAnimationItem();
  SetObjsActive(false);
}

void SpinAnimationSequence::PlayAnimationItem() {
  if (anim_index >= 0 && static_cast<std::size_t>(anim_index) < list_anim_cfgs.size()) {
    const SpinAnimCfg& step = list_anim_cfgs[static_cast<std::size_t>(anim_index)];
    if (auto* anim = SpinAnim()) anim->setAnimation(0, step.name, step.isLoop);
    anim_timer = step.time;
    objs_timer = step.objs_time;
    return;
  }
  is_finished = true;
  SetObjsActive(true);
}

void SpinAnimationSequence::update() {
  if (is_finished || !object().activeInHierarchy()) return;
  const float dt = world().time().deltaTime();
  objs_timer -= dt;
  // With time 1 and objs_time 2 the step normally ends first, and its objects wait for the end of
  // the sequence.
  if (objs_timer <= 0.0f && static_cast<std::size_t>(anim_index) < list_anim_cfgs.size())
    showStep(list_anim_cfgs[static_cast<std::size_t>(anim_index)], true);
  anim_timer -= dt;
  if (anim_timer <= 0.0f) {
    // One step at most per update; time past the end is dropped, as the next timer starts in full.
    ++anim_index;
    PlayAnimationItem();
  }
}

void SpinAnimationSequence::onDisable() {
  is_finished = true;
  // Objects of a festival skin keep what the skin decided.
  if (object().getComponent<UISkin>()) return;
  SetObjsActive(true);
}

void SpinAnimationSequence::showStep(const SpinAnimCfg& step, bool active) {
  for (const ObjectRef& ref : step.list_objs) {
    engine::SceneObject* o = ref.get();
    // Hiding this object or a parent would make it inactive, and update() would then do nothing.
    if (o && !isSelfOrAncestor(o, object())) o->setActive(active);
  }
}

void SpinAnimationSequence::SetObjsActive(bool isActive) {
  for (const SpinAnimCfg& step : list_anim_cfgs) showStep(step, isActive);
}

}  // namespace bingo::ui
