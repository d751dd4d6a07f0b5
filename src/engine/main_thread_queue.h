#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace bingo::engine {

// Actions posted from any thread, run on the main thread in the frame's queue step, first in
// first out. The lock is held only to post and to take one action; an action runs outside it
// and may post more, which run in the same drain. An action that fails (throws) is logged and
// ends this frame's drain; the rest run in the next one.
class MainThreadQueue {
 public:
  // An action that keeps posting itself would otherwise hold the frame forever.
  static constexpr std::size_t kMaxPerDrain = 100000;

  void post(std::function<void()> action);
  // Runs actions until the queue is found empty; gives how many ran.
  std::size_t drain();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace bingo::engine
