#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace bingo::engine {

class World;

// A named node of the scene tree. Objects are created and destroyed through World; the tree
// owns its children and each object owns its components.
class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  SceneObject* child(std::string_view name) const;
  // Descendant by a path of child names, "top_panel/btn_how_to_play"; null when any step is missing.
  SceneObject* find(std::string_view path) const;
  // Moves this object under another parent (null: to the scene's root). Refused when it would
  // make the object its own ancestor.
  bool setParent(SceneObject* parent);
  // Place among the siblings (the scene's roots for a root); draw order follows it.
  std::size_t siblingIndex() const;
  // Clamped to the last place.
  void setSiblingIndex(std::size_t index);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Kept across scene unloads; applies to the whole tree of this object's root.
  void markPersistent();
  bool persistent() const;
  bool destroyPending() const { return destroyPending_; }

  // A shared cell that holds this object until it is freed, then null: the basis of handles
  // (the scripts' among them) that outlive it.
  std::shared_ptr<SceneObject* const> aliveCell();

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    }
    return nullptr;
  }
  // The component of the descendant at a path (see find); null when either is missing.
  template <class T>
  T* findComponent(std::string_view path) const {
    SceneObject* o = find(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  std::size_t componentCount() const { return components_.size(); }
  Component* componentAt(std::size_t i) const {
    return i < components_.size() ? components_[i].get() : nullptr;
  }

 private:
  friend class World;
  friend class Component;

  SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

  void attach(std::unique_ptr<Component> component);
  void refreshHierarchy();
  void notifyMoved();
  const SceneObject* root() const;

  World* world_;
  std::shared_ptr<SceneObject*> alive_;
  SceneObject* parent_ = nullptr;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
};

}  // namespace bingo::engine
