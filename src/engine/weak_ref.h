#pragma once

#include <memory>

#include "engine/component.h"

namespace bingo::engine {

// A reference to a component that reads as null once the component is freed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  explicit WeakRef(T* component) : cell_(component ? component->aliveCell() : nullptr) {}

  T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  bool refersTo(const Component* c) const { return cell_ && *cell_ == c && c; }

 private:
  std::shared_ptr<Component* const> cell_;
};

}  // namespace bingo::engine
