/*
 * Holds coroutines in reusable slots and resumes each one when its wait is over. start takes the
 * coroutine from the Task and runs it to its first wait. In each frame beginFrame comes first,
 * then runTaskStep, then runEndOfFrameStep; resume stamps every new wait with the current epoch,
 * which lets a step pass over waits begun while it runs.
 */
#include "engine/task.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/slot_list.h"

namespace bingo::engine {

void Task::promise_type::unhandled_exception() {
  // The coroutine goes on to its final suspend point after this, so resume sees it as done and
  // frees the slot; other tasks are unaffected.
  failed = true;
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    logLine(LogLevel::Error, std::string("task stopped by an error: ") + e.what());
  } catch (...) {
    logLine(LogLevel::Error, "task stopped by an unknown error");
  }
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

TaskScheduler::~TaskScheduler() {
  stopAll();
}

TaskHandle TaskScheduler::start(Task task, Component* owner) {
  Task::Handle h = task.release();
  if (!h) return {};
  const std::uint32_t index = takeSlot(slots_, free_);
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = owner;
  s.elapsed = 0.0f;
  s.live = true;
  s.stopRequested = false;
  ++live_;
  // Taken before the first run: a task that ends at once releases its slot and raises the
  // generation, so this handle then rightly reads as not running.
  TaskHandle result{index, s.generation};
  resume(index);
  return result;
}

void TaskScheduler::resume(std::uint32_t index) {
  slots_[index].resuming = true;
  Task::Handle h = slots_[index].handle;
  h.resume();
  // The slot vector may have grown while the task ran.
  Slot& s = slots_[index];
  s.resuming = false;
  if (h.done() || s.stopRequested) {
    release(index);
    return;
  }
  s.waitEpoch = epoch_;
  s.elapsed = 0.0f;
}

// All bookkeeping is finished before the destroy, because destructors of the coroutine's locals
// may call back into the scheduler. The raised generation makes old handles stale.
void TaskScheduler::release(std::uint32_t index) {
  Slot& s = slots_[index];
  Task::Handle h = std::exchange(s.handle, {});
  s.live = false;
  s.owner = nullptr;
  s.stopRequested = false;
  ++s.generation;
  --live_;
  free_.push_back(index);
  if (h) h.destroy();
}

void TaskScheduler::stop(TaskHandle handle) {
  if (!handle.valid() || handle.index >= slots_.size()) return;
  Slot& s = slots_[handle.index];
  if (!s.live || s.generation != handle.generation) return;
  // A coroutine must not be destroyed while it is executing, so resume does it once control is
  // back.
  if (s.resuming) {
    s.stopRequested = true;  // a task stopping itself ends at its next wait
    return;
  }
  release(handle.index);
}

void TaskScheduler::stopOwnedBy(const Component* owner) {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && slots_[i].owner == owner) stop({i, slots_[i].generation});
  }
}

void TaskScheduler::stopAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live) stop({i, slots_[i].generation});
  }
}

bool TaskScheduler::running(TaskHandle handle) const {
  return handle.valid() && handle.index < slots_.size() && slots_[handle.index].live &&
         slots_[handle.index].generation == handle.generation && !slots_[handle.index].stopRequested;
}

void TaskScheduler::runTaskStep(float scaledDt, float unscaledDt) {
  // Tasks that began waiting in this frame (waitEpoch == frameEpoch_) are left for the next one.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // If beginFrame set epoch 5, a wait begun in this step is stamped 5 and skipped. The
    // end-of-frame step makes it 6 and the next beginFrame 7, so it is then looked at.
    if (!s.live || s.resuming || s.waitEpoch >= frameEpoch_) continue;
    const WaitRequest& w = s.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::ScaledSeconds:
        s.elapsed += scaledDt;
        // With steps of 0.2, a wait of 0.5 ends on the third; the extra 0.1 is not carried over.
        due = s.elapsed >= w.seconds;
        break;
      case WaitKind::UnscaledSeconds:
        s.elapsed += unscaledDt;
        due = s.elapsed >= w.seconds;
        break;
      case WaitKind::Until:
        due = !w.condition || w.condition();
        break;
      case WaitKind::EndOfFrame:
        break;
    }
    if (due) resume(i);
  }
}

void TaskScheduler::runEndOfFrameStep() {
  // A fresh epoch lets waits from this frame's task step run now, while a task that waits for the
  // end of frame again here is held until the next one.
  std::uint64_t stepEpoch = ++epoch_;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.live || s.resuming || s.waitEpoch >= stepEpoch) continue;
    if (s.handle.promise().wait.kind == WaitKind::EndOfFrame) resume(i);
  }
}

}  // namespace bingo::engine
