#pragma once

namespace bingo::round {

// Turns real frame times into whole round steps of exactly 1/30 s, so that a round played at any
// display rate runs the same frames as its replay. Time left over stays for the next frame; a
// long stall is cut to kMaxFrameTime (the frame loop's own cap), so it never runs more than
// kMaxStepsPerFrame steps at once.
class RoundStepClock {
 public:
  static constexpr float kStep = 1.0f / 30.0f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  static constexpr int kMaxStepsPerFrame = 10;

  // Adds one frame's real time and gives how many steps are due now. Times that are negative or
  // not finite count as 0.
  int Advance(float frameSeconds);
  // The part of a step already gathered, 0 to 1 (for drawing between steps).
  float Fraction() const { return accumulated_ / kStep; }
  void Reset() { accumulated_ = 0.0f; }

 private:
  float accumulated_ = 0.0f;
};

}  // namespace bingo::round
