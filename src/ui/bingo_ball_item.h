#pragma once

#include <functional>

#include "engine/motion/tween.h"
#include "engine/scene_object.h"
#include "engine/ui/geometry.h"
#include "ui/bingo_res_manager.h"

namespace bingo::engine::ui {
class RectTransform;
}

namespace bingo::ui {

// One ball of the ball area (the current ball, a ball of the strip, a picked memory number): its
// picture ("img_icon") and label ("txt_number"), and the strip's three moves. Each move first
// stops the ball's running one.
class BingoBallItem {
 public:
  static constexpr float kMoveSeconds = 0.3f;
  static constexpr float kAddStartScale = 1.1f;
  static constexpr float kAddDistance = 240.0f;   // to the left, from the current ball's place
  static constexpr float kMoveDistance = 200.0f;  // to the left, one place along the strip

  BingoBallItem(engine::SceneObject& object, const BingoResManager& res);

  // Shows number with its column's picture; 0 hides the label and the picture.
  void ResetBallNumber(int number);
  void SpawnBall(int number) { ResetBallNumber(number); }
  // Starts at `from` at scale 1.1 and, in 0.3 s, reaches scale 1 kAddDistance to the left.
  void PlayAnimation_AddBall(engine::ui::Vec2 from);
  // Slides kMoveDistance to the left in 0.3 s.
  void PlayAnimation_NormalMove();
  // Shrinks to nothing in 0.3 s, then runs done.
  void PlayAnimation_RemoveBall(std::function<void()> done);
  // Stops the running move where it is.
  void StopAnimation();

  int Number() const { return currentNumber; }
  engine::SceneObject& object() { return object_; }
  engine::ui::RectTransform& rect() { return *rect_; }

 private:
  engine::motion::TweenManager& tweens();

  engine::SceneObject& object_;
  engine::ui::RectTransform* rect_;
  const BingoResManager& res_;
  int currentNumber = 0;
  engine::motion::TweenHandle anim_sequence;
};

}  // namespace bingo::ui
