/*
 * Raises a picture, holds it and fades it out in one tween sequence. Init restores only the alpha,
 * so whoever replays the effect also has to put the object back at its starting place.
 */
#include "ui/float_image_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

engine::ui::Image* FloatImageEffect::image() {
  if (!img_render) img_render = object().getComponent<engine::ui::Image>();
  return img_render;
}

void FloatImageEffect::SetText(std::shared_ptr<const engine::ui::Sprite> sprite) {
  if (image()) img_render->setSprite(std::move(sprite));
}

void FloatImageEffect::Init() {
  if (image()) img_render->setAlpha(1.0f);
}

void FloatImageEffect::Play() {
  killTween(*this, sequence);
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  // Calling image() here also fills img_render, which the fade below uses directly.
  if (!rect || !image()) return;
  // The rise is measured from the height at the moment of this call.
  sequence =
      effectSequence(*this)
          .append(moveWorldY(rect, rect->worldPosition().y + distance * kCanvasUnitsPerDistance, move_time)
                      .ease(move_curve))
          .appendInterval(delay_time)
          .append(fade(img_render, 0.0f, fade_time).ease(fade_curve));
}

}  // namespace bingo::ui
