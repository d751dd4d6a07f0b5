#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/ui/geometry.h"
#include "ui/bingo_ball_item.h"

namespace bingo::ui {

// The strip of previous balls beside the current ball, oldest first, at most MaxCacheBallsCount:
// a new ball comes in from the current ball's place, the others slide one place on, and the
// oldest shrinks away and returns to the pool of idle balls. With the pool empty the oldest
// strip ball is taken.
class BingoBallStrip {
 public:
  static constexpr int MaxCacheBallsCount = 4;

  // items: the idle balls (inactive, at position zero); from: where the current ball is, in the
  // items' parent's coordinates.
  BingoBallStrip(std::vector<engine::SceneObject*> items, const BingoResManager& res, engine::ui::Vec2 from);

  void AddCacheBall(int number);
  // Every ball back to the pool, its move stopped, at position zero.
  void ResetBalls();

  // The strip's numbers, oldest first (balls shrinking away not counted).
  std::vector<int> Numbers() const;
  const std::deque<BingoBallItem*>& Strip() const { return strip_; }
  std::size_t IdleCount() const { return pool_.size(); }

 private:
  void toPool(BingoBallItem* item);

  std::vector<std::unique_ptr<BingoBallItem>> items_;
  std::deque<BingoBallItem*> pool_;
  std::deque<BingoBallItem*> strip_;
  engine::ui::Vec2 from_;
};

}  // namespace bingo::ui
