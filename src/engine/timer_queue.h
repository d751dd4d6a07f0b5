#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bingo::engine {

struct TimerHandle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
};

// One-shot timers on unscaled time. A timer never fires in the frame in which it was added
// (so a timer added by a timer callback waits for a later frame); its delay counts from the
// next frame on. Handles are generation-checked: cancelling a fired or cancelled timer is a no-op.
class TimerQueue {
 public:
  TimerHandle add(float delaySeconds, std::function<void()> callback);
  void cancel(TimerHandle handle);
  bool pending(TimerHandle handle) const;
  std::size_t count() const { return live_; }
  void clear();

  // Frame steps, called by World: the frame number at the frame's start, then the timer step.
  void beginFrame(std::uint64_t frame) { frame_ = frame; }
  void tick(float unscaledDt);

 private:
  struct Slot {
    std::function<void()> callback;
    float remaining = 0.0f;
    std::uint64_t addedFrame = 0;
    std::uint32_t generation = 0;
    bool live = false;
  };

  void release(std::uint32_t index);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace bingo::engine
