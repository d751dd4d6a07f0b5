#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_time.h"
#include "engine/input_event.h"
#include "engine/main_thread_queue.h"
#include "engine/scene_object.h"
#include "engine/task.h"
#include "engine/timer_queue.h"

namespace bingo::engine {

// A step that a facility above the core (the motion layer) runs in the frame's tween step.
class FrameStep {
 public:
  virtual ~FrameStep() = default;
  virtual void step(float scaledDt, float unscaledDt) = 0;
};

// The scene and its frame. tick(dt) runs, in order: input events, queued main-thread actions,
// component starts, fixed steps, per-frame updates, tasks and timers, tweens, end of frame
// (end-of-frame tasks, then deferred destruction).
class World {
 public:
  World();
  World(const World&) = delete;
  // The newest world still alive, whatever order the others were destroyed in (the window
  // client has two: the host's and the round screen's).
  static World* current();
  World& operator=(const World&) = delete;
  ~World();

  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // An object by path from the scene's roots: "GameMain/top_panel".
  SceneObject* find(std::string_view path) const;
  std::size_t rootCount() const { return roots_.size(); }
  SceneObject* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

  // Deferred to the end of the frame; the object and its components stop updating at once.
  void destroy(SceneObject* object);
  void destroy(Component* component);
  // Destroys every root tree that is not marked persistent (at the end of the frame).
  void unloadScene();

  void tick(float dt);

  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  AppSettings& settings() { return settings_; }
  TaskScheduler& tasks() { return tasks_; }
  TimerQueue& timers() { return timers_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  TaskHandle startTask(Task task) { return tasks_.start(std::move(task), nullptr); }

  // The tween step, owned by the world; null until the motion layer installs one.
  FrameStep* tweenStep() const { return tweenStep_.get(); }
  void setTweenStep(std::unique_ptr<FrameStep> step) { tweenStep_ = std::move(step); }

  void postInput(InputEvent event) { input_.push_back(std::move(event)); }
  void setInputHandler(std::function<void(const InputEvent&)> handler) { inputHandler_ = std::move(handler); }

  // Application events, delivered to every active and enabled component.
  void sendApplicationPause(bool paused);
  void sendApplicationFocus(bool focused);
  void sendApplicationQuit();
  void sendLowMemory();
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

 private:
  friend class SceneObject;
  friend class Component;

  void registerComponent(Component* c) { components_.push_back(c); }
  void queueStart(Component* c);
  void markDestroy(SceneObject* object);
  void runStarts();
  void runFixedSteps();
  void runUpdates();
  void runDestruction();
  void destroyNow(SceneObject* object);
  void destroyComponentNow(Component* c);
  void compactComponents();
  template <class F>
  void forEachLive(F&& f);

  FrameTime time_;
  AppSettings settings_;
  TaskScheduler tasks_;
  TimerQueue timers_;
  MainThreadQueue mainThread_;
  std::vector<InputEvent> input_;
  std::function<void(const InputEvent&)> inputHandler_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; null entries are compacted at frame end
  std::vector<Component*> startQueue_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::unique_ptr<FrameStep> tweenStep_;
  bool needsCompaction_ = false;
  bool quitRequested_ = false;
};

}  // namespace bingo::engine
