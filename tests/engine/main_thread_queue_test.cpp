/*
 * Exercises the queue that carries actions from other threads to the one that drains it, first
 * through World::tick and then by calling drain() directly. The direct tests use drain()'s return
 * value, the number of actions it took, to tell what ran now from what is left for the next drain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"
#include "engine/world.h"

namespace bingo::engine {
namespace {

TEST(MainThreadQueueTest, PostsFromManyThreadsAllRunOnTheDrainingThread) {
  World world;
  constexpr int kThreads = 8;
  constexpr int kEach = 2000;
  std::atomic<bool> go{false};
  int ran = 0;  // only ever touched by the draining thread
  std::vector<std::thread> threads;
  std::thread::id mainId = std::this_thread::get_id();
  bool wrongThread = false;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        world.mainThread().post([&] {
          ++ran;
          wrongThread |= std::this_thread::get_id() != mainId;
        });
      }
    });
  }
  // Released only after all threads exist, so that they post while the loop below is draining.
  go = true;
  while (ran < kThreads * kEach) world.tick(0.0f);
  for (auto& th : threads) th.join();
  world.tick(0.0f);
  EXPECT_EQ(ran, kThreads * kEach);
  EXPECT_FALSE(wrongThread);
}

TEST(MainThreadQueueTest, ActionsPostedWhileDrainingRunInTheSameDrain) {
  MainThreadQueue q;
  std::vector<int> order;
  q.post([&] {
    order.push_back(1);
    q.post([&] { order.push_back(3); });
  });
  q.post([&] { order.push_back(2); });
  EXPECT_EQ(q.drain(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.drain(), 0u);
}

// The throwing action counts as taken, giving 2, and its exception does not leave drain().
TEST(MainThreadQueueTest, AFailingActionEndsTheDrainAndTheRestRunNextTime) {
  MainThreadQueue q;
  std::vector<int> order;
  q.post([&] { order.push_back(1); });
  q.post([] { throw std::runtime_error("bad action"); });
  q.post([&] { order.push_back(3); });
  EXPECT_EQ(q.drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

// Each run posts one more action, so the queue never empties by itself; the cap ends the drain and
// leaves one waiting.
TEST(MainThreadQueueTest, AnActionThatRepostsItselfCannotHoldTheFrame) {
  MainThreadQueue q;
  std::size_t runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    q.post(again);
  };
  q.post(again);
  EXPECT_EQ(q.drain(), MainThreadQueue::kMaxPerDrain);
  EXPECT_EQ(q.size(), 1u);
}

}  // namespace
}  // namespace bingo::engine
