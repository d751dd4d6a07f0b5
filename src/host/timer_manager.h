#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/manager.h"

namespace bingo::host {

// What joins the one-second timer.
class ITimerBehaviour {
 public:
  virtual ~ITimerBehaviour() = default;
  virtual void TimerUpdate() = 0;
};

struct TimerInfo {
  TimerInfo(std::string className_, std::shared_ptr<ITimerBehaviour> target_)
      : target(std::move(target_)), className(std::move(className_)) {}

  std::int64_t tick = 0;  // timer runs it took part in
  bool stop = false;
  bool delete_ = false;
  std::shared_ptr<ITimerBehaviour> target;
  std::string className;
};

// A timer of `interval` seconds (scaled time) that runs every joined entry. Entries may be added
// or removed from inside a TimerUpdate: each run works on the list as it was when it began, so
// an entry added during a run first runs in the next one, and one removed is not run again.
class TimerManager final : public Manager {
 public:
  float Interval() const { return interval_; }
  void SetInterval(float value) { interval_ = value; }

  // Runs at once (in this frame's update) and then every `value` seconds.
  void StartTimer(float value);
  void StopTimer();
  void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
  // Clears `delete_` only: a stopped entry stays stopped.
  void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);

  // One timer run, as the timer does it.
  void Run();
  const std::vector<std::shared_ptr<TimerInfo>>& Objects() const { return objects_; }

 protected:
  void start() override { StartTimer(static_cast<float>(1)); }
  void update() override;

 private:
  std::shared_ptr<TimerInfo> find(const std::shared_ptr<TimerInfo>& info) const;

  float interval_ = 0.0f;
  float untilNext_ = 0.0f;
  bool running_ = false;
  std::vector<std::shared_ptr<TimerInfo>> objects_;
};

}  // namespace bingo::host
