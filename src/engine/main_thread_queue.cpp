#include "engine/main_thread_queue.h"

namespace bingo::engine {

void MainThreadQueue::post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return 0;
    batch.swap(pending_);
  }
  for (auto& action : batch) action();
  return batch.size();
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace bingo::engine
