#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bingo::engine::ui {

// A widget event: listeners run in the order they were added. A listener added or removed while
// the event runs takes effect from the next invocation.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint32_t;

  Id add(Listener listener) {
    Id id = ++lastId_;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void remove(Id id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void removeAll() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }

  void invoke(Args... args) const {
    auto copy = listeners_;  // a listener may change the list or destroy the widget's listeners
    for (const auto& l : copy) {
      if (l.fn) l.fn(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  Id lastId_ = 0;
};

}  // namespace bingo::engine::ui
