/*
 * Reaches the tween manager of a component's world, and builds, queries and kills the effects'
 * tweens through it.
 */
#include "ui/base_effect.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::ui {

engine::motion::TweenManager& tweensOf(const engine::Component& c) {
  return engine::motion::TweenManager::of(c.world());
}

engine::motion::Sequence effectSequence(engine::Component& owner) {
  return tweensOf(owner).sequence(&owner.object()).guardedBy(&owner);
}

bool tweenRunning(const engine::Component& c, engine::motion::TweenHandle h) {
  return tweensOf(c).isActive(h);
}

void killTween(const engine::Component& c, engine::motion::TweenHandle& h) {
  tweensOf(c).kill(h);
  // Emptied so that later calls with this handle no longer name the killed tween.
  h = {};
}

}  // namespace bingo::ui
