/*
 * Drives coroutine tasks and timers by ticking a world by hand with chosen frame lengths. A task
 * runs inside startTask up to its first wait, and from then on it is resumed by ticks; timers fire
 * from ticks too. Most tests collect notes in a log and compare its order and length, while the
 * world's counts show whether finished or stopped work has been let go.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace bingo::engine {
namespace {

using ::testing::ElementsAre;

// The wait and the tag are taken by value, so they live in the coroutine's own frame after the
// caller's temporaries are gone. The log is a reference and has to outlive the task.
Task waitThenNote(WaitAwaiter wait, std::vector<std::string>& log, std::string tag) {
  log.push_back(tag + ":begin");
  co_await std::move(wait);
  log.push_back(tag + ":end");
}

// Ticks until the log grows or the limit is hit; gives the frame count at that point.
int framesUntil(World& world, const std::vector<std::string>& log, std::size_t size, float dt,
                int limit = 1000) {
  // Gives 0 if the log is already long enough. A task that never gets there yields the limit
  // instead of hanging the test.
  int n = 0;
  while (log.size() < size && n < limit) {
    world.tick(dt);
    ++n;
  }
  return n;
}

TEST(Tasks, StartRunsToTheFirstWaitAndNextFrameWaitsOneFrame) {
  World world;
  std::vector<std::string> log;
  world.startTask(waitThenNote(nextFrame(), log, "t"));
  EXPECT_THAT(log, ElementsAre("t:begin"));
  world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("t:begin", "t:end"));
  EXPECT_EQ(world.tasks().count(), 0u);
}

TEST(Tasks, ScaledAndUnscaledWaitsUnderTimeScaleZero) {
  World world;
  std::vector<std::string> log;
  world.time().setTimeScale(0.0f);
  world.startTask(waitThenNote(waitSeconds(0.1f), log, "scaled"));
  world.startTask(waitThenNote(waitUnscaledSeconds(0.1f), log, "unscaled"));
  // Both tasks noted their begin inside startTask; clearing the log leaves just the ends to
  // compare.
  log.clear();
  for (int i = 0; i < 50; ++i) world.tick(0.01f);
  // The unscaled wait ends after 0.1 s of frames; the scaled one is held by the time scale.
  EXPECT_THAT(log, ElementsAre("unscaled:end"));
  world.time().setTimeScale(1.0f);
  // The log already holds one entry, hence the size 2. Three frames of 0.03 s give 0.09 s and the
  // fourth passes 0.1 s, so the 50 frames at time scale zero must have added nothing.
  int frames = framesUntil(world, log, 2, 0.03f);
  EXPECT_EQ(frames, 4);
  EXPECT_THAT(log, ElementsAre("unscaled:end", "scaled:end"));
}

TEST(Tasks, SecondsCountFromTheNextFrame) {
  World world;
  std::vector<std::string> log;
  world.tick(0.5f);
  // The half-second frame before the start must not count. The wait lies between two multiples of
  // the 0.01 s step, so float rounding cannot shift the result: 0.04 s is too short, and the fifth
  // frame reaches 0.05 s.
  world.startTask(waitThenNote(waitSeconds(0.045f), log, "t"));
  EXPECT_EQ(framesUntil(world, log, 2, 0.01f), 5);
}

TEST(Tasks, EndOfFrameAndUntil) {
  World world;
  std::vector<std::string> log;
  bool ready = false;
  // The condition captures the flag by reference, so the task sees the change made between the two
  // ticks.
  world.startTask(waitThenNote(waitUntil([&] { return ready; }), log, "until"));
  world.startTask(waitThenNote(endOfFrame(), log, "eof"));
  log.clear();
  world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("eof:end"));
  ready = true;
  world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("eof:end", "until:end"));
}

// A component whose task loops without end, so it goes away only when something stops it. The loop
// is started from start(), which runs in the first tick and not in addComponent: two ticks
// therefore log tick0 and tick1. The log belongs to the test and must outlive the component.
class TaskOwner : public Component {
 public:
  explicit TaskOwner(std::vector<std::string>& log) : log_(log) {}
  TaskHandle handle;

 protected:
  void start() override { handle = startTask(loop()); }

 private:
  Task loop() {
    for (int i = 0;; ++i) {
      log_.push_back("tick" + std::to_string(i));
      co_await nextFrame();
    }
  }
  std::vector<std::string>& log_;
};

TEST(Tasks, StoppedWithTheirComponentOrByHandle) {
  World world;
  std::vector<std::string> log;
  SceneObject* obj = world.createObject("o");
  auto* owner = obj->addComponent<TaskOwner>(log);
  world.tick(0.01f);
  world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("tick0", "tick1"));
  owner->setEnabled(false);  // disabling stops its tasks
  world.tick(0.01f);
  EXPECT_FALSE(world.tasks().running(owner->handle));
  EXPECT_EQ(world.tasks().count(), 0u);

  std::vector<std::string> other;
  TaskHandle h = world.startTask(waitThenNote(waitSeconds(1.0f), other, "h"));
  EXPECT_TRUE(world.tasks().running(h));
  world.tasks().stop(h);
  world.tasks().stop(h);  // a stale handle does nothing
  // 200 frames of 0.01 s are twice the wait, so a task that was still alive would have logged its
  // end.
  for (int i = 0; i < 200; ++i) world.tick(0.01f);
  EXPECT_THAT(other, ElementsAre("h:begin"));

  SceneObject* second = world.createObject("second");
  auto* owner2 = second->addComponent<TaskOwner>(log);
  world.tick(0.01f);
  EXPECT_TRUE(world.tasks().running(owner2->handle));
  world.destroy(second);
  world.tick(0.01f);
  EXPECT_EQ(world.tasks().count(), 0u);
}

// The handle is a reference because it is filled in only after startTask has returned. The first
// wait puts off reading it until a later tick, when it names this task.
Task stopsItself(World& world, TaskHandle& self, std::vector<std::string>& log) {
  co_await nextFrame();
  world.tasks().stop(self);
  log.push_back("after stop");  // runs on to the next wait, then ends there
  co_await nextFrame();
  log.push_back("never");
}

TEST(Tasks, ATaskThatStopsItselfEndsAtItsNextWait) {
  World world;
  std::vector<std::string> log;
  TaskHandle self;
  self = world.startTask(stopsItself(world, self, log));
  for (int i = 0; i < 5; ++i) world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("after stop"));
  EXPECT_EQ(world.tasks().count(), 0u);
}

// Waiting first makes the error come out during a tick, where other tasks are being run, and not
// inside startTask.
Task throws() {
  co_await nextFrame();
  throw std::runtime_error("boom");
}

TEST(Tasks, AnErrorEndsOnlyThatTask) {
  World world;
  std::vector<std::string> log;
  world.startTask(throws());
  world.startTask(waitThenNote(waitSeconds(0.02f), log, "ok"));
  for (int i = 0; i < 5; ++i) world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("ok:begin", "ok:end"));
  EXPECT_EQ(world.tasks().count(), 0u);
}

TEST(Timers, FireOnUnscaledTimeAndCancelIsSafeAfterFire) {
  World world;
  int fired = 0;
  world.time().setTimeScale(0.0f);
  // With the time scale at zero only unscaled time can move the timer: four frames give 0.04 s,
  // short of 0.045 s, and the fifth gives 0.05 s.
  TimerHandle h = world.timers().add(0.045f, [&] { ++fired; });
  for (int i = 0; i < 4; ++i) world.tick(0.01f);
  EXPECT_EQ(fired, 0);
  world.tick(0.01f);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(world.timers().pending(h));
  world.timers().cancel(h);
  world.timers().cancel(h);

  // The freed slot is reused by a new timer; the old handle must not cancel it.
  TimerHandle next = world.timers().add(0.01f, [&] { ++fired; });
  // Both handles carry the same index, so the index alone cannot tell the timers apart; the old
  // handle has to be recognised as stale by something more.
  EXPECT_EQ(next.index, h.index);
  world.timers().cancel(h);
  EXPECT_TRUE(world.timers().pending(next));
  world.tick(0.01f);
  EXPECT_EQ(fired, 2);
}

TEST(Timers, CancelledTimersDoNotFire) {
  World world;
  int fired = 0;
  TimerHandle h = world.timers().add(0.01f, [&] { ++fired; });
  world.timers().cancel(h);
  world.tick(1.0f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(world.timers().count(), 0u);
}

TEST(Timers, TimersAddedInACallbackWaitForALaterFrame) {
  World world;
  std::vector<std::string> log;
  TimerHandle second;
  world.timers().add(0.0f, [&] {
    log.push_back("first");
    // Both inner timers are due at once but are held over to the next tick, where they fire in the
    // order they were added. Their captures refer to the test's own variables, so they stay valid
    // after this callback has ended.
    second = world.timers().add(0.0f, [&] { log.push_back("second"); });
    world.timers().add(0.0f, [&] {
      log.push_back("third");
      world.timers().cancel(second);  // cancelling a timer that already fired this frame
    });
  });
  world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("first"));
  world.tick(0.01f);
  EXPECT_THAT(log, ElementsAre("first", "second", "third"));
  world.tick(0.01f);
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace bingo::engine
