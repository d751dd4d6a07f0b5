/*
 * Drives a component's life cycle from two inputs, its own enabled flag and its object's activity.
 * Changes to either end in refreshLive, which fires callbacks just on a real transition.
 */
#include "engine/component.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::engine {

Component::~Component() {
  // The cell is shared, so holders that outlive the component read null instead of a dangling
  // pointer.
  if (alive_) *alive_ = nullptr;
}

World& Component::world() const {
  return object_->world();
}

std::shared_ptr<Component* const> Component::aliveCell() {
  if (!alive_) alive_ = std::make_shared<Component*>(this);
  return alive_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLive();
}

void Component::refreshLive() {
  bool objectActive = object_->activeInHierarchy() && !destroyPending_;
  if (objectActive && !awoken_) {
    // Set before the call, so a refresh triggered from inside awake can't run awake twice.
    awoken_ = true;
    awake();
  }
  bool want = enabled_ && objectActive && !destroyPending_;
  if (want == live_) return;
  live_ = want;
  if (live_) {
    onEnable();
    if (!started_) world().queueStart(this);
  } else {
    // live_ is already false, so startTask called from onDisable returns an empty handle.
    stopAllTasks();
    onDisable();
  }
}

TaskHandle Component::startTask(Task task) {
  if (!live_) return {};  // an inactive component runs no tasks
  return world().tasks().start(std::move(task), this);
}

void Component::stopTask(TaskHandle handle) {
  world().tasks().stop(handle);
}

void Component::stopAllTasks() {
  world().tasks().stopOwnedBy(this);
}

}  // namespace bingo::engine
