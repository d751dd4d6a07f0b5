#pragma once

#include <vector>

namespace bingo::engine {

// The device's vibration motor. The desktop has none, so its backend is the recording one.
class Vibration {
 public:
  static constexpr int kShortMillis = 50;

  virtual ~Vibration() = default;
  virtual void vibrate(int milliseconds) = 0;

  // The process's vibration (the recording backend until one is set). The object must outlive its use.
  static Vibration& current();
  static void setCurrent(Vibration* vibration);
};

// Vibrates nothing and keeps the length of every call, for tests and for the desktop.
class RecordingVibration final : public Vibration {
 public:
  void vibrate(int milliseconds) override { calls_.push_back(milliseconds); }
  const std::vector<int>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<int> calls_;
};

}  // namespace bingo::engine
