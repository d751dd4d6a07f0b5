/*
 * Keeps a separate callback list for each pointer event kind, indexed by the kind's number, so
 * adding the first callback or removing the last one changes whether handlesPointerEvent claims
 * that kind, and delivery reaches that kind's list alone.
 */
#include "engine/ui/pointer_trigger.h"

namespace bingo::engine::ui {

UiEvent<const PointerEventData&>::Id PointerTrigger::add(PointerEventKind kind, Callback callback) {
  return events_[static_cast<std::size_t>(kind)].add(std::move(callback));
}

void PointerTrigger::remove(PointerEventKind kind, UiEvent<const PointerEventData&>::Id id) {
  events_[static_cast<std::size_t>(kind)].remove(id);
}

void PointerTrigger::clear() {
  for (auto& e : events_) e.removeAll();
}

std::size_t PointerTrigger::count(PointerEventKind kind) const {
  return events_[static_cast<std::size_t>(kind)].size();
}

bool PointerTrigger::handlesPointerEvent(PointerEventKind kind) const {
  return count(kind) > 0;
}

void PointerTrigger::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  events_[static_cast<std::size_t>(kind)].invoke(data);
}

}  // namespace bingo::engine::ui
