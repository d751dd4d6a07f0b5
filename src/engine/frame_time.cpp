#include "engine/frame_time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace bingo::engine {

FrameTime::FrameTime() : start_(std::chrono::steady_clock::now()) {}

double FrameTime::realtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void FrameTime::beginFrame(float unscaledDt) {
  // A NaN or infinite time would stay in every running total for good and fire every timer at
  // once; a negative one would run time backwards.
  if (!std::isfinite(unscaledDt) || unscaledDt < 0.0f) {
    if (!inBadStretch_) {
      logLine(LogLevel::Warning, "frame: frame time " + std::to_string(unscaledDt) +
                                     " is not a finite non-negative number; counted as 0");
    }
    inBadStretch_ = true;
    unscaledDt = 0.0f;
  } else {
    inBadStretch_ = false;
  }
  unscaledDeltaTime_ = unscaledDt;
  float scaled = unscaledDt * timeScale_;
  deltaTime_ = std::isnan(scaled) ? 0.0f : std::min(scaled, maximumDeltaTime_);
  time_ += deltaTime_;
  unscaledTime_ += unscaledDt;
  ++frameCount_;
}

}  // namespace bingo::engine
