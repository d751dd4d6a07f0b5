/*
 * Ticks the world with measured time until a stop condition holds, and returns the number of
 * frames run.
 */
#include "engine/frame_loop.h"

#include <chrono>
#include <thread>

namespace bingo::engine {

std::uint64_t runFrameLoop(World& world, const FrameLoopOptions& options) {
  using Clock = std::chrono::steady_clock;
  // Taken just before the loop, so the first frame's time is close to zero.
  auto last = Clock::now();
  std::uint64_t frames = 0;
  while (!world.quitRequested() && (options.maxFrames == 0 || frames < options.maxFrames) &&
         (!options.keepRunning || options.keepRunning())) {
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.tick(dt);
    ++frames;
    // Read after each tick, so a rate changed during a frame applies at once; zero or less means
    // no waiting.
    int fps = world.settings().targetFrameRate;
    if (fps > 0) {
      // Counted from the frame's start, so work time is included: at 50 fps, a 5 ms tick leaves
      // about 15 ms of sleep.
      auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(frameEnd);
    }
  }
  return frames;
}

}  // namespace bingo::engine
