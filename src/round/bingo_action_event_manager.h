#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bingo::round {

enum class BingoActionEvent : int {
  ActiveNumber_SelectSkill = 0,
  ActiveNumber_MemorySkill = 1,
  ActiveNumber_MemoryUI = 2,
  GameAction_ClickNumber = 3,
  GameAction_UseSkill = 4,
  GameAction_DoBingo = 5,
  GameAction_MemorySkill_SelectNumber = 6,
  GameAction_SpawBall = 7,
  GameAction_BuffEnd = 8,
  GameAction_ClickNumber_Skill = 9,
  GameAction_GameEnd = 10,
  GameAction_MemorySkill_CancleNumber = 11,
  count = 12,
};

// The arguments of an action: up to two integers (numbers, slot positions, types; truth values
// as 1/0), held in place so that firing an event allocates nothing.
class ActionArgs {
 public:
  static constexpr std::size_t kMax = 2;
  ActionArgs() = default;
  ActionArgs(std::initializer_list<int> values) {
    for (int v : values) {
      if (n_ < kMax) v_[n_++] = v;
    }
  }
  bool empty() const { return n_ == 0; }
  std::size_t size() const { return n_; }
  int front() const { return v_[0]; }
  int operator[](std::size_t i) const { return i < n_ ? v_[i] : 0; }
  const int* begin() const { return v_.data(); }
  const int* end() const { return v_.data() + n_; }

 private:
  std::array<int, kMax> v_{};
  std::size_t n_ = 0;
};
using ActionCallback = std::function<void(const ActionArgs&)>;

// The round's event hub: one slot per kind of action, callbacks run in the order they were added.
class BingoActionEventManager {
 public:
  // The id identifies the callback for UnregistEvent (one subscriber object's handler).
  void RegistEvent(BingoActionEvent eventType, const void* owner, ActionCallback callback);
  void UnregistEvent(BingoActionEvent eventType, const void* owner);
  void ActiveEvent(BingoActionEvent eventType, const ActionArgs& args = {});
  std::size_t Count(BingoActionEvent eventType) const;
  void Clear();

 private:
  struct Entry {
    const void* owner;
    ActionCallback callback;
    bool removed = false;
  };
  void compact();

  // A deque keeps each callback in place while it runs, even when it registers others; entries
  // removed during a dispatch are only marked, and dropped from their slot once no dispatch runs.
  std::array<std::deque<Entry>, static_cast<std::size_t>(BingoActionEvent::count)> arr_action_event_callback;
  int dispatching_ = 0;
  unsigned markedSlots_ = 0;  // bit k: slot k holds entries marked removed
};

}  // namespace bingo::round
