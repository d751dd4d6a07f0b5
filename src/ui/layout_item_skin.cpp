/*
 * Walks the object's direct children and repaints the named widgets in each, skipping a setting
 * that is empty, null or not positive and a row that lacks the widget.
 */
#include "ui/layout_item_skin.h"

#include "engine/motion/skeleton_animation.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

void LayoutItemSkin::ChangeSkin() {
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    engine::SceneObject& row = *object().child(i);
    if (!banner_sprite.empty()) {
      // With 3 sprites, row 4 takes sprite 1; the emptiness check above keeps the modulo from
      // dividing by zero.
      if (auto* bg = row.findComponent<engine::ui::Image>("img_bg"))
        bg->setSprite(banner_sprite[i % banner_sprite.size()]);
    }
    if (lock_sprite) {
      if (auto* lock = row.findComponent<engine::ui::Image>("img_bg/img_locked")) lock->setSprite(lock_sprite);
    }
    if (gift_spine) {
      if (auto* gift = row.findComponent<engine::motion::SkeletonAnimation>("img_bg/btn_gift"))
        gift->setData(gift_spine);
    }
    if (panel_gift_scale > 0.0f) {
      if (auto* panel = row.findComponent<engine::ui::RectTransform>("img_bg/panel_gift"))
        panel->setLocalScale(engine::ui::Vec2{panel_gift_scale, panel_gift_scale});
    }
  }
}

}  // namespace bingo::ui
