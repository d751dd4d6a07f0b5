#include "round/bingo_action_event_manager.h"

#include <algorithm>

namespace bingo::round {

namespace {
bool inRange(BingoActionEvent e) {
  return static_cast<int>(e) >= 0 && static_cast<int>(e) < static_cast<int>(BingoActionEvent::count);
}
}  // namespace

void BingoActionEventManager::RegistEvent(BingoActionEvent eventType, const void* owner, ActionCallback callback) {
  if (!inRange(eventType) || !callback) return;
  arr_action_event_callback[static_cast<std::size_t>(eventType)].push_back({owner, std::move(callback)});
}

void BingoActionEventManager::UnregistEvent(BingoActionEvent eventType, const void* owner) {
  if (!inRange(eventType)) return;
  auto& slot = arr_action_event_callback[static_cast<std::size_t>(eventType)];
  // One registration per call, the latest first, as removing one delegate from a multicast does.
  for (auto it = slot.rbegin(); it != slot.rend(); ++it) {
    if (it->owner == owner) {
      slot.erase(std::next(it).base());
      return;
    }
  }
}

void BingoActionEventManager::ActiveEvent(BingoActionEvent eventType, const ActionArgs& args) {
  if (!inRange(eventType)) return;
  auto& slot = arr_action_event_callback[static_cast<std::size_t>(eventType)];
  if (slot.empty()) return;
  // A multicast call runs the list as it stood when the event fired.
  if (slot.size() == 1) {
    ActionCallback only = slot.front().callback;
    only(args);
    return;
  }
  std::vector<Entry> snapshot = slot;
  for (const auto& e : snapshot) e.callback(args);
}

std::size_t BingoActionEventManager::Count(BingoActionEvent eventType) const {
  return inRange(eventType) ? arr_action_event_callback[static_cast<std::size_t>(eventType)].size() : 0;
}

void BingoActionEventManager::Clear() {
  for (auto& slot : arr_action_event_callback) slot.clear();
}

}  // namespace bingo::round
