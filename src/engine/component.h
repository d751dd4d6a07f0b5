#pragma once

#include <memory>

#include "engine/task.h"

namespace bingo::engine {

class SceneObject;
class World;

// Behaviour attached to a scene object. The world calls the steps below; a component overrides
// the ones it needs. awake: once, when its object is first active in the hierarchy. onEnable /
// onDisable: each time it becomes (in)active and enabled. start: once, before its first update,
// in the frame after it was enabled (the same frame when enabled before the frame's start step).
// onDestroy: at the end of the frame in which it (or its object) was destroyed, if it was awake.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool activeAndEnabled() const { return live_; }
  bool destroyPending() const { return destroyPending_; }

  // A shared cell that holds this component until it is freed, then null: the basis of weak
  // references that outlive it.
  std::shared_ptr<Component* const> aliveCell();

  // Tasks started here stop when the component is disabled or destroyed.
  TaskHandle startTask(Task task);
  void stopTask(TaskHandle handle);
  void stopAllTasks();

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  virtual void onApplicationQuit() {}
  virtual void onLowMemory() {}
  // Its object moved to another parent or to another place among its siblings.
  virtual void onHierarchyMoved() {}

 private:
  friend class SceneObject;
  friend class World;

  // Brings onEnable/onDisable in line with the enabled flag and the object's activity.
  void refreshLive();

  SceneObject* object_ = nullptr;
  std::shared_ptr<Component*> alive_;
  bool enabled_ = true;
  bool live_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
};

}  // namespace bingo::engine
