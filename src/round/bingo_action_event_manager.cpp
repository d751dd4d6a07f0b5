/*
 * Keeps a list of callbacks for each kind of round action and runs them when that action fires.
 * Callbacks may register, unregister, clear or fire again while a dispatch runs. The dispatch
 * depth decides whether a removal erases at once or only marks the entry for compact().
 */
#include "round/bingo_action_event_manager.h"

#include <algorithm>

namespace bingo::round {

namespace {
bool inRange(BingoActionEvent e) {
  // The count value is excluded, as it would index one past the last slot.
  return static_cast<int>(e) >= 0 && static_cast<int>(e) < static_cast<int>(BingoActionEvent::count);
}
}  // namespace

void BingoActionEventManager::RegistEvent(BingoActionEvent eventType, const void* owner,
                                          ActionCallback callback) {
  if (!inRange(eventType) || !callback) return;
  arr_action_event_callback[static_cast<std::size_t>(eventType)].push_back({owner, std::move(callback)});
}

void BingoActionEventManager::UnregistEvent(BingoActionEvent eventType, const void* owner) {
  if (!inRange(eventType)) return;
  auto& slot = arr_action_event_callback[static_cast<std::size_t>(eventType)];
  // One registration per call, the latest first, as removing one delegate from a multicast does.
  for (auto it = slot.rbegin(); it != slot.rend(); ++it) {
    // Marked entries are passed over, so two calls within one dispatch remove two registrations.
    if (it->owner != owner || it->removed) continue;
    if (dispatching_ > 0) {
      // Erasing here would shift the indices of the running loop and could destroy the callback
      // being executed.
      it->removed = true;
      markedSlots_ |= 1u << static_cast<unsigned>(eventType);
    } else {
      // A reverse iterator's base lies one element further on, so stepping first makes it point at
      // the found entry.
      slot.erase(std::next(it).base());
    }
    return;
  }
}

void BingoActionEventManager::ActiveEvent(BingoActionEvent eventType, const ActionArgs& args) {
  if (!inRange(eventType)) return;
  auto& slot = arr_action_event_callback[static_cast<std::size_t>(eventType)];
  // A multicast call runs the list as it stood when the event fired: later additions wait, and
  // an entry removed by an earlier callback of this dispatch no longer runs.
  const std::size_t n = slot.size();
  if (n == 0) return;
  ++dispatching_;
  for (std::size_t i = 0; i < n; ++i) {
    if (!slot[i].removed) slot[i].callback(args);
  }
  // Only the outermost dispatch cleans up; a nested one leaves the depth above zero.
  if (--dispatching_ == 0 && markedSlots_ != 0) compact();
}

void BingoActionEventManager::compact() {
  for (std::size_t k = 0; k < arr_action_event_callback.size(); ++k) {
    if (!(markedSlots_ & (1u << k))) continue;
    auto& slot = arr_action_event_callback[k];
    slot.erase(std::remove_if(slot.begin(), slot.end(), [](const Entry& e) { return e.removed; }),
               slot.end());
  }
  markedSlots_ = 0;
}

std::size_t BingoActionEventManager::Count(BingoActionEvent eventType) const {
  if (!inRange(eventType)) return 0;
  const auto& slot = arr_action_event_callback[static_cast<std::size_t>(eventType)];
  return static_cast<std::size_t>(
      std::count_if(slot.begin(), slot.end(), [](const Entry& e) { return !e.removed; }));
}

void BingoActionEventManager::Clear() {
  for (auto& slot : arr_action_event_callback) {
    if (dispatching_ > 0) {
      for (auto& e : slot) e.removed = true;
      // Sets every bit; compact() looks only at those that have a slot.
      markedSlots_ = ~0u;
    } else {
      slot.clear();
    }
  }
}

}  // namespace bingo::round
