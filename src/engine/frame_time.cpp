#include "engine/frame_time.h"

#include <algorithm>

namespace bingo::engine {

FrameTime::FrameTime() : start_(std::chrono::steady_clock::now()) {}

double FrameTime::realtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void FrameTime::beginFrame(float unscaledDt) {
  unscaledDt = std::max(unscaledDt, 0.0f);
  unscaledDeltaTime_ = unscaledDt;
  float scaled = unscaledDt * timeScale_;
  deltaTime_ = std::min(scaled, maximumDeltaTime_);
  time_ += deltaTime_;
  unscaledTime_ += unscaledDt;
  ++frameCount_;
}

}  // namespace bingo::engine
