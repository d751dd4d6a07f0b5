#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/weak_ref.h"
#include "ui/object_ref.h"

namespace bingo::ui {

struct SpinAnimCtrlCfg {
  bool isLoop = false;
  std::string name;
};

// When its object is shown, queues a list of animations on its skeleton and hides a set of other
// objects for `times_hide` seconds of real time.
class SpinAnimAutoCtrl : public engine::Component {
 public:
  std::vector<SpinAnimCtrlCfg> objs_ani;
  std::vector<ObjectRef> objs_hide;
  float times_hide = 0.0f;

  engine::motion::SkeletonAnimation* SpinAnim();
  void Play();
  void Hide();
  void Show();

 protected:
  void onEnable() override;
  void onDisable() override { Show(); }

 private:
  void setHidden(bool hidden);
  engine::WeakRef<engine::motion::SkeletonAnimation> anim_;
};

}  // namespace bingo::ui
