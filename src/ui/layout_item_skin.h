#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/motion/skeleton_data.h"
#include "engine/ui/sprite_store.h"

namespace bingo::ui {

// Re-skins banner rows (the object's children): row i's "img_bg" takes banner sprite i modulo
// their count, and each row's lock picture, gift animation and gift panel scale follow the
// settings that are given.
class LayoutItemSkin : public engine::Component {
 public:
  std::vector<std::shared_ptr<const engine::ui::Sprite>> banner_sprite;
  std::shared_ptr<const engine::motion::SkeletonData> gift_spine;
  std::shared_ptr<const engine::ui::Sprite> lock_sprite;
  float panel_gift_scale = 0.0f;

  void ChangeSkin();
};

}  // namespace bingo::ui
