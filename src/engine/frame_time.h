#pragma once

#include <chrono>
#include <cstdint>

namespace bingo::engine {

// Clock state of the frame loop. Frame times are float seconds; running totals are kept in
// double so that long sessions do not lose resolution. A frame time that is NaN, infinite or
// negative counts as 0, with one log line per run of such frames.
class FrameTime {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  FrameTime();

  // Scaled frame time (the fixed step while fixed updates run).
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  float timeScale() const { return timeScale_; }
  std::uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Wall-clock seconds since the loop was created, whatever the frames were fed.
  double realtimeSinceStartup() const;

  // 0 freezes scaled time only; negative scales are taken as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

  // A single long frame (a debugger stop, a device sleep) runs at most this much scaled time.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) {
    maximumDeltaTime_ = seconds > kFixedDeltaTime ? seconds : kFixedDeltaTime;
  }

 private:
  friend class World;

  void beginFrame(float unscaledDt);

  std::chrono::steady_clock::time_point start_;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  float fixedAccumulator_ = 0.0f;
  float timeScale_ = 1.0f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  bool inBadStretch_ = false;  // the last frame time was refused: log only the first of a run
};

// Settings that the app's main loop reads; the frame logic itself never looks at them.
struct AppSettings {
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleep = -2;

  int targetFrameRate = 60;  // frames per second; 0 or below: as fast as possible
  int sleepTimeout = kSystemSleep;
};

}  // namespace bingo::engine
