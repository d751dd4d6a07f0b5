#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/image.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Frame-by-frame animation of an image's sprite at `frame` sprites per second.
class ImageSwitchEffect : public BaseEffect {
 public:
  std::vector<std::shared_ptr<const engine::ui::Sprite>> anim_sprite;
  int frame = 30;
  bool bAutoPlay = false;
  float timer = 0.0f;
  float Time_offset = 0.0f;
  engine::ui::Image* obj_image = nullptr;
  std::size_t spr_index = 0;
  bool bPlay = false;
  bool bLoop = true;
  int MaxRound = 0;
  int currentRound = 0;
  std::function<void()> completed_callback;

  using BaseEffect::Play;
  void Play(bool isLoop);
  // Runs round + 1 passes, then calls the callback.
  void Play(std::function<void()> callback, int round);

 protected:
  void start() override;
  void update() override;

 private:
  void restart();
  void show(std::size_t i);
};

}  // namespace bingo::ui
