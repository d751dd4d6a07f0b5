/*
 * Runs a list of joined entries at a fixed interval of scaled time. update counts down and calls
 * Run, which calls each active target and then drops the entries marked for deletion. Removing
 * only sets a mark, so the list does not shrink while targets are being called.
 */
#include "host/timer_manager.h"

#include <algorithm>

#include "engine/world.h"

namespace bingo::host {

void TimerManager::StartTimer(float value) {
  interval_ = value;
  untilNext_ = 0.0f;
  running_ = true;
}

void TimerManager::StopTimer() {
  running_ = false;
}

void TimerManager::update() {
  if (!running_) return;
  untilNext_ -= world().time().deltaTime();
  if (untilNext_ > 0.0f) return;
  // A long frame runs the timer once, not once per missed interval; a non-positive interval
  // runs it once per frame.
  if (interval_ > 0.0f) {
    // Adding keeps the rhythm: at an interval of 1, a remainder of -0.2 becomes 0.8. After a
    // longer gap, -1.5 becomes -0.5 and the wait starts over at 1.
    untilNext_ += interval_;
    if (untilNext_ <= 0.0f) untilNext_ = interval_;
  }
  Run();
}

std::shared_ptr<TimerInfo> TimerManager::find(const std::shared_ptr<TimerInfo>& info) const {
  auto it = std::find(objects_.begin(), objects_.end(), info);
  return it == objects_.end() ? nullptr : *it;
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (info && !find(info)) objects_.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (auto hit = find(info)) hit->delete_ = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (auto hit = find(info)) hit->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (auto hit = find(info)) hit->delete_ = false;
}

void TimerManager::Run() {
  const std::vector<std::shared_ptr<TimerInfo>> snapshot = objects_;
  for (const auto& info : snapshot) {
    if (info->delete_ || info->stop) continue;
    if (info->target) info->target->TimerUpdate();
    ++info->tick;
  }
  // Goes backwards so that an erase does not shift entries still to be checked.
  for (std::size_t i = objects_.size(); i-- > 0;) {
    if (objects_[i]->delete_) objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace bingo::host
