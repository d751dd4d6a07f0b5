#include <gtest/gtest.h>

#include <atomic>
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
  go = true;
  while (ran < kThreads * kEach) world.tick(0.0f);
  for (auto& th : threads) th.join();
  world.tick(0.0f);
  EXPECT_EQ(ran, kThreads * kEach);
  EXPECT_FALSE(wrongThread);
}

TEST(MainThreadQueueTest, ActionsPostedWhileDrainingWaitForTheNextDrain) {
  MainThreadQueue q;
  int runs = 0;
  q.post([&] {
    ++runs;
    q.post([&] { ++runs; });
  });
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(q.drain(), 0u);
}

}  // namespace
}  // namespace bingo::engine
