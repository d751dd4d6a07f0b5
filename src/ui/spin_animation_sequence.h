#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/weak_ref.h"
#include "ui/object_ref.h"

namespace bingo::ui {

// One step of a SpinAnimationSequence.
struct SpinAnimCfg {
  std::string name;
  bool isLoop = false;
  float time = 0.0f;                 // step duration, seconds
  std::vector<ObjectRef> list_objs;  // shown during the step
  float objs_time = 0.0f;            // from the step's start to showing them
};

// Plays a list of animations one after another on the skeleton of its object, showing extra
// objects at set times within each step.
class SpinAnimationSequence : public engine::Component {
 public:
  std::vector<SpinAnimCfg> list_anim_cfgs;
  bool IsAutoPlay = false;
  int anim_index = 0;
  bool is_finished = true;
  float anim_timer = 0.0f;
  float objs_timer = 0.0f;

  engine::motion::SkeletonAnimation* SpinAnim();
  void Play();
  void PlayAnimationItem();
  void SetObjsActive(bool isActive);

 protected:
  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  void showStep(const SpinAnimCfg& step, bool active);
  engine::WeakRef<engine::motion::SkeletonAnimation> anim_;
};

}  // namespace bingo::ui
