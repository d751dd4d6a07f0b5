/*
 * Counts one-shot timers down in reusable slots and runs each callback when its time is used up.
 * add stamps a timer with the current frame number, so beginFrame has to supply a higher number
 * before tick will count that timer.
 */
#include "engine/timer_queue.h"

#include <utility>

#include "engine/slot_list.h"

namespace bingo::engine {

TimerHandle TimerQueue::add(float delaySeconds, std::function<void()> callback) {
  const std::uint32_t index = takeSlot(slots_, free_);
  Slot& s = slots_[index];
  s.callback = std::move(callback);
  s.remaining = delaySeconds;
  s.addedFrame = frame_;
  s.live = true;
  ++live_;
  return {index, s.generation};
}

void TimerQueue::release(std::uint32_t index) {
  Slot& s = slots_[index];
  s.live = false;
  s.callback = nullptr;
  // Makes handles to the old timer stale before the slot is reused.
  ++s.generation;
  --live_;
  free_.push_back(index);
}

void TimerQueue::cancel(TimerHandle handle) {
  if (pending(handle)) release(handle.index);
}

bool TimerQueue::pending(TimerHandle handle) const {
  return handle.valid() && handle.index < slots_.size() && slots_[handle.index].live &&
         slots_[handle.index].generation == handle.generation;
}

void TimerQueue::clear() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live) release(i);
  }
}

void TimerQueue::tick(float unscaledDt) {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.live || s.addedFrame >= frame_) continue;
    s.remaining -= unscaledDt;
    // A delay of 0.5 with steps of 0.2 leaves 0.3, 0.1 and then -0.1, so it fires on the third
    // step.
    if (s.remaining > 0.0f) continue;
    // Release before the call so that the callback may reuse the slot or cancel its own handle.
    std::function<void()> callback = std::move(s.callback);
    release(i);
    if (callback) callback();
  }
}

}  // namespace bingo::engine
