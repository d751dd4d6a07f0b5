#pragma once

#include <cstdint>
#include <functional>

#include "engine/world.h"

namespace bingo::engine {

// The app's main loop: feeds real frame times to the world and keeps to the target frame rate.
// Runs until the world asks to quit, keepRunning answers false, or maxFrames frames have run.
struct FrameLoopOptions {
  std::uint64_t maxFrames = 0;  // 0: no limit
  std::function<bool()> keepRunning;
};

std::uint64_t runFrameLoop(World& world, const FrameLoopOptions& options);

}  // namespace bingo::engine
