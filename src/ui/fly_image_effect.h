#pragma once

#include <functional>
#include <random>
#include <vector>

#include "engine/ui/geometry.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// A curved flight along a quadratic Bezier path with a random control point, one point per
// fixed physics step; at the end the callback runs and the object is deactivated.
class FlyImageEffect : public BaseEffect {
 public:
  static constexpr int kPoints = 60;

  engine::ui::Vec2 endedPos;
  engine::ui::Vec2 beginPos;
  std::function<void()> completeCallback;
  std::size_t index = 0;
  bool moving = false;
  std::vector<engine::ui::Vec2> points;

  using BaseEffect::Init;
  void Init(engine::ui::Vec2 begin, engine::ui::Vec2 ended, std::function<void()> callback);
  using BaseEffect::Play;
  void Play(bool isRandomPoint);
  void Kill() override { moving = false; }

  // Seeds the angles and point counts of every later flight (tests repeat flights with it).
  static void seedRandom(unsigned seed);

 protected:
  void fixedUpdate() override;

 private:
  void place(engine::ui::Vec2 p);
};

}  // namespace bingo::ui
