#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// The arguments of an action: a few integers (numbers, slot positions, types; truth values as 1/0).
using ActionArgs = std::vector<int>;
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
  };
  std::array<std::vector<Entry>, static_cast<std::size_t>(BingoActionEvent::count)> arr_action_event_callback;
};

}  // namespace bingo::round
