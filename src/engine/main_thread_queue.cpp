/*
 * Keeps posted actions in a locked deque; drain takes them from the front one by one and reports
 * failures through logLine.
 */
#include "engine/main_thread_queue.h"

#include <exception>
#include <string>

#include "engine/log.h"

namespace bingo::engine {

void MainThreadQueue::post(std::function<void()> action) {
  // Calling an empty function would throw and cut a drain short.
  if (!action) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::drain() {
  std::size_t ran = 0;
  while (ran < kMaxPerDrain) {
    std::function<void()> action;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return ran;
      action = std::move(pending_.front());
      pending_.pop_front();
    }
    // Counted before the call, so a failing action is included; it has left the queue and is not
    // retried.
    ++ran;
    try {
      action();
    } catch (const std::exception& e) {
      logLine(LogLevel::Error, std::string("main-thread action failed: ") + e.what());
      return ran;
    } catch (...) {
      logLine(LogLevel::Error, "main-thread action failed");
      return ran;
    }
  }
  logLine(LogLevel::Warning, "main-thread queue: drain limit reached; the rest runs next frame");
  return ran;
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace bingo::engine
