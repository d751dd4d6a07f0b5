/*
 * Drives one ball's scene object: its label and icon, and the tweens that bring it in, shift it
 * left and shrink it away. Each play method stops the sequence held in anim_sequence before
 * storing its own, so two of them never compete for the same position and scale.
 */
#include "ui/bingo_ball_item.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "round/bingo_const.h"

namespace bingo::ui {

using engine::motion::Ease;

BingoBallItem::BingoBallItem(engine::SceneObject& object, const BingoResManager& res)
    : object_(object), rect_(object.getComponent<engine::ui::RectTransform>()), res_(res) {}

engine::motion::TweenManager& BingoBallItem::tweens() {
  return engine::motion::TweenManager::of(object_.world());
}

void BingoBallItem::ResetBallNumber(int number) {
  currentNumber = number;
  auto* label = object_.find("txt_number")->getComponent<engine::ui::Text>();
  auto* icon = object_.find("img_icon")->getComponent<engine::ui::Image>();
  // A number out of range is still kept in currentNumber, but label and icon are hidden.
  const bool shown = number >= 1 && number <= round::BingoConst::MaxNumber;
  label->object().setActive(shown);
  icon->object().setActive(shown);
  if (!shown) return;
  static const char* kLetters = "BINGO";
  label->setText(std::string(1, kLetters[round::BingoConst::LetterColumn(number)]) + std::to_string(number));
  // Without a sprite the icon keeps its former picture and colour; with one, white removes the
  // tint.
  if (auto sprite = res_.GetBGBall(number)) {
    icon->setSprite(std::move(sprite));
    icon->setColor(engine::ui::Color{1, 1, 1, 1});
  }
}

void BingoBallItem::StopAnimation() {
  tweens().kill(anim_sequence);
}

void BingoBallItem::PlayAnimation_AddBall(engine::ui::Vec2 from) {
  StopAnimation();
  rect_->setAnchoredPosition(from);
  rect_->setLocalScale(kAddStartScale);
  // Both tweens are inserted at time 0, so the ball grows while it slides.
  anim_sequence =
      tweens()
          .sequence(rect_)
          .insert(0, engine::motion::scaleTo(rect_, 1.0f, kMoveSeconds).ease(Ease::Linear))
          .insert(0, engine::motion::moveAnchored(rect_, {from.x - kAddDistance, from.y}, kMoveSeconds)
                         .ease(Ease::Linear))
          .guardedBy(rect_);
}

void BingoBallItem::PlayAnimation_NormalMove() {
  StopAnimation();
  // The target is measured from where the ball stands after the stop, not from a fixed slot.
  const engine::ui::Vec2 at = rect_->anchoredPosition();
  anim_sequence = tweens()
                      .sequence(rect_)
                      .append(engine::motion::moveAnchored(rect_, {at.x - kMoveDistance, at.y}, kMoveSeconds)
                                  .ease(Ease::Linear))
                      .guardedBy(rect_);
}

void BingoBallItem::PlayAnimation_RemoveBall(std::function<void()> done) {
  StopAnimation();
  // The guard ties the sequence to the transform, so done is not called if that is destroyed
  // first.
  anim_sequence = tweens()
                      .sequence(rect_)
                      .append(engine::motion::scaleTo(rect_, 0.0f, kMoveSeconds).ease(Ease::Linear))
                      .onComplete(std::move(done))
                      .guardedBy(rect_);
}

}  // namespace bingo::ui
