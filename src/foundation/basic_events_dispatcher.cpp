#include "foundation/basic_events_dispatcher.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace bingo::foundation {

namespace {

// Guards the target and the waiting list; a poster never sees a queue being torn down.
std::mutex& targetMutex() {
  static std::mutex m;
  return m;
}
engine::MainThreadQueue*& target() {
  static engine::MainThreadQueue* q = nullptr;
  return q;
}
const BasicEventsDispatcher*& owner() {
  static const BasicEventsDispatcher* o = nullptr;
  return o;
}
std::vector<std::function<void()>>& waiting() {
  static std::vector<std::function<void()>> w;
  return w;
}

}  // namespace

void BasicEventsDispatcher::executeAction(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(targetMutex());
  if (target()) {
    target()->post(std::move(action));
    return;
  }
  // A process that never gets a dispatcher (a tool) must not pile actions up without end.
  if (waiting().size() >= kMaxWaiting) {
    static bool warned = false;
    if (!std::exchange(warned, true)) {
      engine::logLine(engine::LogLevel::Warning, ">>>>>【App】no main-thread dispatcher: later actions are dropped");
    }
    return;
  }
  waiting().push_back(std::move(action));
}

void BasicEventsDispatcher::awake() {
  std::lock_guard lock(targetMutex());
  if (owner()) {
    engine::logLine(engine::LogLevel::Warning, ">>>>>【App】a second main-thread dispatcher is ignored");
    return;
  }
  owner() = this;
  target() = &world().mainThread();
  for (auto& a : waiting()) target()->post(std::move(a));
  waiting().clear();
}

void BasicEventsDispatcher::onDestroy() {
  std::lock_guard lock(targetMutex());
  if (owner() != this) return;
  owner() = nullptr;
  target() = nullptr;
}

}  // namespace bingo::foundation
