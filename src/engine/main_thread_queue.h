#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace bingo::engine {

// Actions posted from any thread, run on the main thread in the frame's queue step.
class MainThreadQueue {
 public:
  void post(std::function<void()> action);
  // Runs what was queued before the call; actions posted meanwhile wait for the next drain.
  std::size_t drain();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace bingo::engine
