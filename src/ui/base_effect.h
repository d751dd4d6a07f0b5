#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/motion/tween.h"

namespace bingo::ui {

// Designer distances named `distance` are hundredths of a world unit, and a world unit spans 100
// canvas units on our screens, so they move by this many canvas units per unit of distance.
inline constexpr float kCanvasUnitsPerDistance = 1.0f;

// Repeat counts that build sequence steps are held to this, so that a mistyped count cannot
// build millions of steps.
inline constexpr int kMaxRepeats = 1000;
inline int repeats(int count) {
  return count < 0 ? 0 : (count > kMaxRepeats ? kMaxRepeats : count);
}

// The effects' shared tween helpers: sequences owned by the effect's object (so that killing by
// owner stops every tween on it) and guarded by the effect, so that they stop, without
// callbacks, when it is destroyed.
engine::motion::TweenManager& tweensOf(const engine::Component& c);
engine::motion::Sequence effectSequence(engine::Component& owner);
bool tweenRunning(const engine::Component& c, engine::motion::TweenHandle h);
void killTween(const engine::Component& c, engine::motion::TweenHandle& h);
// Calls a copy, so that the callback may replace the stored one while it runs.
inline void invokeCopy(const std::function<void()>& f) {
  if (auto copy = f) copy();
}

// Base of the tween effects: three operations the scripts can call on any of them alike.
class BaseEffect : public engine::Component {
 public:
  virtual void Init() {}
  virtual void Play() {}
  virtual void Kill() {}
};

}  // namespace bingo::ui
