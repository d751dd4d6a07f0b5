#pragma once

#include <functional>

#include "engine/component.h"

namespace bingo::engine {
class MainThreadQueue;
}

namespace bingo::foundation {

// The main-thread action queue. executeAction may be called from any thread; the actions run
// on the main thread, in order, in the frame's queued-actions step of the world that carries
// the dispatcher component (on the persistent host object). Actions queued while no dispatcher
// is there wait and run once one is.
class BasicEventsDispatcher final : public engine::Component {
 public:
  // Actions kept while no dispatcher exists; later ones are dropped (with one log line).
  static constexpr std::size_t kMaxWaiting = 10000;

  static void executeAction(std::function<void()> action);

 protected:
  void awake() override;
  void onDestroy() override;
};

}  // namespace bingo::foundation
