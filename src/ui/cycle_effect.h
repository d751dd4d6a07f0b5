#pragma once

#include <optional>

#include "engine/ui/rect_transform.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Base of the effects that loop one sequence on their object's rectangle forever: the sequence
// is built once per Play (a running one is kept), started on enable when IsAutoPlay is set and
// killed on disable.
class CycleEffect : public BaseEffect {
 public:
  bool IsAutoPlay = false;
  engine::motion::TweenHandle sequence;

  void Play() final;
  void Stop();

 protected:
  // One pass of the loop, with the effect's own set-up of the rectangle done first.
  virtual engine::motion::Sequence buildCycle(engine::ui::RectTransform& rect) = 0;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bingo::ui
