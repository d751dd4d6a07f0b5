#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bingo::engine {

class Component;

enum class WaitKind : std::uint8_t { NextFrame, ScaledSeconds, UnscaledSeconds, EndOfFrame, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  float seconds = 0.0f;
  std::function<bool()> condition;
};

// A coroutine that waits across frames:
//   Task blink() { co_await waitSeconds(0.5f); ...; co_await nextFrame(); }
// Start it with World::startTask or Component::startTask; it runs at once up to its first wait.
class Task {
 public:
  struct promise_type {
    WaitRequest wait;
    bool failed = false;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

 private:
  friend class TaskScheduler;
  explicit Task(Handle h) : handle_(h) {}
  Handle release() { return std::exchange(handle_, {}); }

  Handle handle_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};

// Resumes in the next frame's task step.
inline WaitAwaiter nextFrame() {
  return {{WaitKind::NextFrame, 0.0f, {}}};
}
// Counts scaled frame time from the next frame on; time scale 0 holds it.
inline WaitAwaiter waitSeconds(float s) {
  return {{WaitKind::ScaledSeconds, s, {}}};
}
// Counts unscaled frame time from the next frame on.
inline WaitAwaiter waitUnscaledSeconds(float s) {
  return {{WaitKind::UnscaledSeconds, s, {}}};
}
// Resumes in the end-of-frame step of this frame (of the next one when already there).
inline WaitAwaiter endOfFrame() {
  return {{WaitKind::EndOfFrame, 0.0f, {}}};
}
// Checked in every task step from the next frame on.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {{WaitKind::Until, 0.0f, std::move(condition)}};
}

struct TaskHandle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
};

// Runs the tasks of one world. Handles are generation-checked: stopping a task that has ended
// or was stopped does nothing.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();

  TaskHandle start(Task task, Component* owner);
  void stop(TaskHandle handle);
  void stopOwnedBy(const Component* owner);
  void stopAll();
  bool running(TaskHandle handle) const;
  std::size_t count() const { return live_; }

  // Frame steps, called by World.
  void beginFrame() { frameEpoch_ = ++epoch_; }
  void runTaskStep(float scaledDt, float unscaledDt);
  void runEndOfFrameStep();

 private:
  struct Slot {
    Task::Handle handle;
    Component* owner = nullptr;
    std::uint64_t waitEpoch = 0;
    float elapsed = 0.0f;
    std::uint32_t generation = 0;
    bool live = false;
    bool resuming = false;
    bool stopRequested = false;
  };

  void resume(std::uint32_t index);
  void release(std::uint32_t index);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  std::uint64_t epoch_ = 0;
  std::uint64_t frameEpoch_ = 0;
};

}  // namespace bingo::engine
