#pragma once

#include "engine/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/weak_ref.h"

namespace bingo::ui {

// Lays its object out every frame, so that content whose size changes every frame never waits
// for the frame's layout pass.
class LayoutTool : public engine::Component {
 public:
  engine::WeakRef<engine::ui::RectTransform> layout;

 protected:
  void start() override;
  void update() override;
};

}  // namespace bingo::ui
