#include "round/round_step_clock.h"

#include <cmath>

namespace bingo::round {

int RoundStepClock::Advance(float frameSeconds) {
  if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f) frameSeconds = 0.0f;
  if (frameSeconds > kMaxFrameTime) frameSeconds = kMaxFrameTime;
  accumulated_ += frameSeconds;
  int steps = 0;
  // A hair of tolerance so that frames of exactly 1/30 s do not drift by a rounding error.
  constexpr float kSlack = 1e-5f;
  while (accumulated_ + kSlack >= kStep && steps < kMaxStepsPerFrame) {
    accumulated_ -= kStep;
    ++steps;
  }
  if (accumulated_ < 0.0f) accumulated_ = 0.0f;
  if (steps == kMaxStepsPerFrame && accumulated_ >= kStep) accumulated_ = 0.0f;
  return steps;
}

}  // namespace bingo::round
