#pragma once

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/weak_ref.h"

namespace bingo::ui {

// A designer-set link to a scene object that reads as null once the object is gone. It follows
// the object through its first component (every screen object has its rectangle).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(engine::SceneObject* object)  // NOLINT(google-explicit-constructor): set like a pointer
      : anchor_(object && object->componentCount() > 0 ? object->componentAt(0) : nullptr) {}

  engine::SceneObject* get() const {
    engine::Component* c = anchor_.get();
    return c && !c->destroyPending() ? &c->object() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::WeakRef<engine::Component> anchor_;
};

// Whether `o` is `self` or one of its ancestors: a component that switched such an object off
// would switch itself off with it (and, showing it again on disable, loop).
inline bool isSelfOrAncestor(const engine::SceneObject* o, const engine::SceneObject& self) {
  for (const engine::SceneObject* at = &self; at; at = at->parent()) {
    if (at == o) return true;
  }
  return false;
}

}  // namespace bingo::ui
