/*
 * Keeps the scene tree's ownership and active state consistent. A node's owning pointer sits in
 * one list, its parent's children_ or the world's roots_, and moving or reordering hands that
 * pointer over without freeing the node. The effective active flag is cached per node and pushed
 * downwards whenever a node's own flag or parent changes. Nodes waiting for destruction stay in
 * their lists, so lookups by name step over them.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/world.h"

namespace bingo::engine {

// Handles share the cell made by aliveCell and may outlive the object; writing null here is how
// they learn that it is gone. No cell exists if none was asked for.
SceneObject::~SceneObject() {
  if (alive_) *alive_ = nullptr;
}

std::shared_ptr<SceneObject* const> SceneObject::aliveCell() {
  if (!alive_) alive_ = std::make_shared<SceneObject*>(this);
  return alive_;
}

SceneObject* SceneObject::child(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name && !c->destroyPending_) return c.get();
  }
  return nullptr;
}

// Empty steps are skipped, so "a//b" finds the same node as "a/b". A path without any step, such
// as "" or "/", gives null, not this object.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    at = at->child(step);
    if (!at) return nullptr;
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

bool SceneObject::setParent(SceneObject* parent) {
  if (parent == parent_) return true;
  // The walk starts at the new parent itself, so it also refuses making the object its own parent.
  for (const SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) return false;
  }
  if (parent && parent->world_ != world_) return false;
  auto& from = parent_ ? parent_->children_ : world_->roots_;
  // Holds ownership between the two lists; erasing the entry without moving it out first would
  // destroy this object in the middle of the call.
  std::unique_ptr<SceneObject> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
  refreshHierarchy();
  notifyMoved();
  return true;
}

std::size_t SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

// The index is the place after the move: in A B C D, setting A to 2 gives B C A D.
void SceneObject::setSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  std::size_t from = siblingIndex();
  index = std::min(index, list.size() - 1);
  if (from == index) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  notifyMoved();
}

void SceneObject::notifyMoved() {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onHierarchyMoved();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshHierarchy();
}

void SceneObject::refreshHierarchy() {
  // When the cached flag does not change, the whole subtree can be skipped, because children
  // depend on this flag and their own activeSelf_.
  bool inHierarchy = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (inHierarchy == activeInHierarchy_) return;
  activeInHierarchy_ = inHierarchy;
  // Index loops: a callback may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refreshLive();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy();
}

const SceneObject* SceneObject::root() const {
  const SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

// The flag is stored on the root alone and read back from there, so an object's answer can change
// when it moves under another root.
void SceneObject::markPersistent() {
  const_cast<SceneObject*>(root())->persistent_ = true;
}

bool SceneObject::persistent() const {
  return root()->persistent_;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  world_->registerComponent(c);
  if (destroyPending_) {
    c->destroyPending_ = true;  // goes with its object at the end of the frame
    return;
  }
  c->refreshLive();
}

}  // namespace bingo::engine
