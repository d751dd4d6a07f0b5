/*
 * Shows a picture and text that rise together, hold and fade as one canvas group. The content is
 * set first, then Init restores full alpha and the origin, and Play builds the sequence from
 * there. A start delay given to Init lasts until a run completes.
 */
#include "ui/float_group_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

engine::ui::CanvasGroup* FloatGroupEffect::group() {
  if (!canvasGroup) canvasGroup = object().getComponent<engine::ui::CanvasGroup>();
  if (!canvasGroup) canvasGroup = object().addComponent<engine::ui::CanvasGroup>();
  return canvasGroup;
}

void FloatGroupEffect::SetSprite(std::shared_ptr<const engine::ui::Sprite> sprite) {
  if (img_render) img_render->setSprite(std::move(sprite));
}

void FloatGroupEffect::SetText(const std::string& text) {
  if (txt_render) txt_render->setText(text);
}

// Call this while the object is at its resting place, because Init returns it to whatever was
// recorded here.
void FloatGroupEffect::SetOriginPosition() {
  if (auto* rect = object().getComponent<engine::ui::RectTransform>())
    originPosition = rect->anchoredPosition();
}

void FloatGroupEffect::Init() {
  group()->setAlpha(1.0f);
  if (auto* rect = object().getComponent<engine::ui::RectTransform>())
    rect->setAnchoredPosition(originPosition);
}

void FloatGroupEffect::Init(float delay) {
  Init();
  begin_delay_time = delay;
}

void FloatGroupEffect::Play() {
  killTween(*this, sequence);
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  Sequence s = effectSequence(*this);
  if (begin_delay_time > 0.0f) s.setDelay(begin_delay_time);
  // The target is relative to the current height, so without Init between runs each rise would
  // start from where the last one ended.
  s.append(moveWorldY(rect, rect->worldPosition().y + distance * kCanvasUnitsPerDistance, move_time)
               .ease(move_curve))
      .appendInterval(delay_time)
      .append(fade(group(), 0.0f, fade_time).ease(fade_curve))
      .onComplete([this] {
        // Cleared before OnCompleted runs, so a delay that the callback sets through Init is kept
        // for the next Play.
        begin_delay_time = 0.0f;
        invokeCopy(OnCompleted);
      });
  sequence = s;
}

}  // namespace bingo::ui
