/*
 * Plays a list of sprites on an image, either looping or for a set number of passes before a
 * callback. Both Play forms set the mode and go through restart; update then counts the timer down
 * and moves to the next sprite.
 */
#include "ui/image_switch_effect.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::ui {

void ImageSwitchEffect::start() {
  if (!obj_image) obj_image = object().getComponent<engine::ui::Image>();
  if (anim_sprite.empty()) return;
  if (frame <= 0) {
    engine::logLine(engine::LogLevel::Warning,
                    object().name() + ": frame animation needs a positive frame rate");
    return;
  }
  timer = Time_offset = 1.0f / static_cast<float>(frame);
  show(0);
  if (bAutoPlay) Play(bLoop);
}

// The index advances even without an image, so passes and the callback keep their timing.
void ImageSwitchEffect::show(std::size_t i) {
  spr_index = i;
  if (obj_image && i < anim_sprite.size()) obj_image->setSprite(anim_sprite[i]);
}

void ImageSwitchEffect::restart() {
  if (Time_offset <= 0.0f && frame > 0)
    timer = Time_offset = 1.0f / static_cast<float>(frame);  // before start
  show(0);
  currentRound = 0;
  bPlay = !anim_sprite.empty() && Time_offset > 0.0f;
}

void ImageSwitchEffect::Play(bool isLoop) {
  bLoop = isLoop;
  MaxRound = 0;
  completed_callback = nullptr;
  restart();
}

void ImageSwitchEffect::Play(std::function<void()> callback, int round) {
  bLoop = false;
  MaxRound = round;
  completed_callback = std::move(callback);
  restart();
}

void ImageSwitchEffect::update() {
  if (!bPlay || anim_sprite.empty()) return;
  timer -= world().time().deltaTime();
  if (timer > 0.0f) return;
  // A long frame still advances only one sprite, and the time beyond the interval is dropped.
  timer = Time_offset;
  std::size_t next = spr_index + 1;
  if (next < anim_sprite.size()) {
    show(next);
    return;
  }
  // With MaxRound = 2, the first two wraps raise currentRound to 1 and 2, and the third ends the
  // run after three passes.
  if (bLoop) {
    show(0);
  } else if (currentRound >= MaxRound) {
    spr_index = 0;  // the image keeps the last sprite it showed
    bPlay = false;
    invokeCopy(completed_callback);
  } else {
    ++currentRound;
    show(0);
  }
}

}  // namespace bingo::ui
