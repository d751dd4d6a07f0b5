/*
 * Moves balls between a pool of idle ones and the visible strip, both holding raw pointers to
 * balls that items_ owns. A ball leaving the strip is in neither queue while it shrinks, until its
 * callback hands it to toPool.
 */
#include "ui/bingo_ball_strip.h"

#include "engine/ui/rect_transform.h"

namespace bingo::ui {

BingoBallStrip::BingoBallStrip(std::vector<engine::SceneObject*> items, const BingoResManager& res,
                               engine::ui::Vec2 from)
    : from_(from) {
  for (engine::SceneObject* o : items) {
    items_.push_back(std::make_unique<BingoBallItem>(*o, res));
    toPool(items_.back().get());
  }
}

void BingoBallStrip::toPool(BingoBallItem* item) {
  item->StopAnimation();
  item->object().setActive(false);
  item->rect().setAnchoredPosition({0, 0});
  item->rect().setLocalScale(1.0f);
  pool_.push_front(item);
}

void BingoBallStrip::ResetBalls() {
  while (!strip_.empty()) {
    toPool(strip_.back());
    strip_.pop_back();
  }
  // Balls still shrinking away go back too.
  for (auto& item : items_) {
    // Without this check a ball already idle would enter pool_ twice and could later be handed out
    // for two places.
    bool idle = false;
    for (BingoBallItem* p : pool_) idle |= p == item.get();
    if (!idle) toPool(item.get());
  }
}

void BingoBallStrip::AddCacheBall(int number) {
  BingoBallItem* ball = nullptr;
  if (!pool_.empty()) {
    ball = pool_.front();
    pool_.pop_front();
  } else if (!strip_.empty()) {
    ball = strip_.front();
    strip_.pop_front();
  } else {
    return;
  }
  ball->ResetBallNumber(number);
  // With four balls in the strip, 4 + 1 > 4 sends the oldest away; a ball just taken from the
  // strip's front leaves three, and 3 + 1 passes.
  if (static_cast<int>(strip_.size()) + 1 > MaxCacheBallsCount) {
    BingoBallItem* oldest = strip_.front();
    strip_.pop_front();
    oldest->PlayAnimation_RemoveBall([this, oldest] { toPool(oldest); });
  }
  for (BingoBallItem* b : strip_) b->PlayAnimation_NormalMove();
  ball->object().setActive(true);
  strip_.push_back(ball);
  ball->PlayAnimation_AddBall(from_);
}

std::vector<int> BingoBallStrip::Numbers() const {
  std::vector<int> out;
  for (const BingoBallItem* b : strip_) out.push_back(b->Number());
  return out;
}

}  // namespace bingo::ui
