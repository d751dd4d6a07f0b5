#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/motion/ease.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/weak_ref.h"

namespace bingo::ui {

// Drives one skeletal animation: its speed follows a curve over its duration, and it hides when
// the duration is over.
class SpinAnimPlayer {
 public:
  SpinAnimPlayer(engine::motion::SkeletonAnimation* graphic, engine::motion::AnimationCurve curve,
                 float totalTime);

  engine::WeakRef<engine::motion::SkeletonAnimation> spin_graphic;
  engine::motion::AnimationCurve animation_curve;
  float total_time = 0.0f;
  bool isCompleted = false;
  float oragin_scale = 1.0f;

  void Play();
  void Stop();
};

// Plays several skeletal animations at once, each with its own speed curve over its own
// duration, hiding each when its duration is over.
class SpinAnimController : public engine::Component {
 public:
  std::vector<engine::motion::SkeletonAnimation*> arr_spine_anims;
  std::vector<engine::motion::AnimationCurve> arr_anim_curves;
  std::vector<float> arr_total_time;
  bool IsAutoPlay = false;
  bool IsPlaying = false;
  float current_time = 0.0f;
  std::vector<SpinAnimPlayer> list_player;

  void Play();
  void CreatPlayers();

 protected:
  void start() override;
  void update() override;
};

}  // namespace bingo::ui
