#include "engine/world.h"

#include <algorithm>

namespace bingo::engine {

namespace {
// Every live world in the order made; worlds are made and destroyed on the main thread only.
std::vector<World*>& liveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

World::World() {
  liveWorlds().push_back(this);
}

World* World::current() {
  const std::vector<World*>& worlds = liveWorlds();
  return worlds.empty() ? nullptr : worlds.back();
}

World::~World() {
  while (!roots_.empty()) destroyNow(roots_.back().get());
  tasks_.stopAll();
  timers_.clear();
  std::vector<World*>& worlds = liveWorlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  // A parent from another world is ignored and the object becomes a root.
  if (parent && parent->world_ != this) parent = nullptr;
  std::unique_ptr<SceneObject> object(new SceneObject(this, std::move(name)));
  SceneObject* raw = object.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  // markDestroy() has already walked a dying parent, so a child added later must take the flag
  // here.
  raw->destroyPending_ = parent && parent->destroyPending_;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  return raw;
}

SceneObject* World::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // Roots may share a name, so one that lacks the rest of the path does not end the search. For
  // "GameMain/top_panel" slash is 8 and the root is asked for "top_panel".
  for (const auto& r : roots_) {
    if (r->name_ != first || r->destroyPending_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* hit = r->find(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

void World::queueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void World::markDestroy(SceneObject* object) {
  object->destroyPending_ = true;
  for (auto& c : object->components_) {
    c->destroyPending_ = true;
  }
  for (auto& child : object->children_) markDestroy(child.get());
}

void World::destroy(SceneObject* object) {
  // The pending check makes a second call a no-op and keeps descendants of a marked object out of
  // the queue.
  if (!object || object->world_ != this || object->destroyPending_) return;
  markDestroy(object);
  destroyObjects_.push_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->destroyPending_ || &component->world() != this) return;
  component->destroyPending_ = true;
  destroyComponents_.push_back(component);
}

void World::unloadScene() {
  for (auto& r : roots_) {
    if (!r->persistent_) destroy(r.get());
  }
}

template <class F>
void World::forEachLive(F&& f) {
  // Components added by a callback wait for the next delivery.
  std::size_t n = components_.size();
  // Indexes, not iterators: a callback may register a component and reallocate components_.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->destroyPending_) f(c);
  }
}

void World::runStarts() {
  std::vector<Component*> batch;
  // Components queued by a start() land in the emptied queue and wait for the next tick.
  batch.swap(startQueue_);
  for (Component* c : batch) {
    // Cleared before the checks, so a component skipped as not live can be queued again.
    c->startQueued_ = false;
    if (c->started_ || !c->live_ || c->destroyPending_) continue;
    c->started_ = true;
    c->start();
  }
}

void World::runFixedSteps() {
  time_.fixedAccumulator_ += time_.deltaTime_;
  // Whole steps are taken out and the rest carries over: with a step of 0.02 and 0.05 accumulated,
  // two steps run and 0.01 stays.
  while (time_.fixedAccumulator_ >= FrameTime::kFixedDeltaTime) {
    time_.fixedAccumulator_ -= FrameTime::kFixedDeltaTime;
    time_.fixedTime_ += FrameTime::kFixedDeltaTime;
    time_.inFixedStep_ = true;
    forEachLive([](Component* c) {
      if (c->started_) c->fixedUpdate();
    });
    time_.inFixedStep_ = false;
  }
}

void World::runUpdates() {
  forEachLive([](Component* c) {
    if (c->started_) c->update();
  });
}

void World::tick(float dt) {
  time_.beginFrame(dt);
  tasks_.beginFrame();
  timers_.beginFrame(time_.frameCount_);

  if (!input_.empty()) {
    std::vector<InputEvent> events;
    // Events posted by the handler wait for the next tick; without a handler the batch is dropped.
    events.swap(input_);
    for (const auto& e : events) {
      if (inputHandler_) inputHandler_(e);
    }
  }
  mainThread_.drain();
  runStarts();
  runFixedSteps();
  runUpdates();
  tasks_.runTaskStep(time_.deltaTime_, time_.unscaledDeltaTime_);
  timers_.tick(time_.unscaledDeltaTime_);
  if (tweenStep_) tweenStep_->step(time_.deltaTime_, time_.unscaledDeltaTime_);
  tasks_.runEndOfFrameStep();
  runDestruction();
}

void World::destroyComponentNow(Component* c) {
  c->destroyPending_ = true;
  c->refreshLive();  // onDisable when it was live
  if (c->awoken_) c->onDestroy();
  // Comes after both callbacks, so tasks they started for this component stop too.
  tasks_.stopOwnedBy(c);
  if (c->startQueued_) {
    auto queued = std::find(startQueue_.begin(), startQueue_.end(), c);
    if (queued != startQueue_.end()) startQueue_.erase(queued);
    c->startQueued_ = false;
  }
  auto it = std::find(components_.begin(), components_.end(), c);
  // Nulled, not erased, so the positions used by forEachLive() hold until compaction.
  if (it != components_.end()) *it = nullptr;
  needsCompaction_ = true;
}

void World::destroyNow(SceneObject* object) {
  object->destroyPending_ = true;
  // Torn down bottom-up: children before their parent. A destruction step may add children or
  // components to the dying object; they go with it, so loop until none is left.
  std::size_t componentsDone = 0;
  for (;;) {
    if (!object->children_.empty()) {
      // The child erases itself from children_, which moves the loop on; components stay listed
      // until the object is freed, hence the counter.
      destroyNow(object->children_.back().get());
    } else if (componentsDone < object->components_.size()) {
      destroyComponentNow(object->components_[componentsDone++].get());
    } else {
      break;
    }
  }
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == object; });
  // Frees the object and its components; object must not be used after this.
  if (it != siblings.end()) siblings.erase(it);
}

void World::runDestruction() {
  // Destruction callbacks may destroy more; run until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Component*> comps;
    // Components go before objects: one may belong to an object queued later in the frame, and c
    // could not be read once that object was freed.
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      SceneObject& owner = c->object();
      if (owner.destroyPending_) continue;  // goes with its object
      destroyComponentNow(c);
      auto& list = owner.components_;
      list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
    }
    std::vector<SceneObject*> objects;
    objects.swap(destroyObjects_);
    // An object whose ancestor is in the same batch goes with that ancestor; decide this before
    // anything of the batch is freed.
    std::vector<SceneObject*> tops;
    for (SceneObject* o : objects) {
      bool underAnother = false;
      // destroy(child) and then destroy(parent) queues both; only the parent reaches tops and
      // takes the child with it.
      for (const SceneObject* p = o->parent_; p && !underAnother; p = p->parent_) {
        underAnother = std::find(objects.begin(), objects.end(), p) != objects.end();
      }
      if (!underAnother) tops.push_back(o);
    }
    for (SceneObject* o : tops) destroyNow(o);
  }
  if (needsCompaction_) compactComponents();
}

void World::compactComponents() {
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  needsCompaction_ = false;
}

// Unlike the update steps, application events do not check started_, so a component can get one
// before its start().
void World::sendApplicationPause(bool paused) {
  forEachLive([&](Component* c) { c->onApplicationPause(paused); });
}

void World::sendApplicationFocus(bool focused) {
  forEachLive([&](Component* c) { c->onApplicationFocus(focused); });
}

void World::sendApplicationQuit() {
  // Set first, so quitRequested() is already true inside the callbacks.
  quitRequested_ = true;
  forEachLive([](Component* c) { c->onApplicationQuit(); });
}

void World::sendLowMemory() {
  forEachLive([](Component* c) { c->onLowMemory(); });
}

}  // namespace bingo::engine
