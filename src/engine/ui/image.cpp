/*
 * Implements the two image setters that need arithmetic: the fill fraction and the resize to the
 * sprite.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace bingo::engine::ui {

void Image::setFillAmount(float amount) {
  // Clamping alone would let a NaN through, since its comparisons are all false.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::setNativeSize() {
  RectTransform* r = rectTransform();
  if (!sprite_ || !r) return;
  Vec2 span = r->anchorMax() - r->anchorMin();
  Vec2 parentSize;
  if (RectTransform* p = r->parentRect()) parentSize = p->size();
  // The size delta is what the anchors do not already supply: a sprite 100 wide in a parent 400
  // wide, with anchors 0.25 to 0.75, gets 100 - 200 = -100.
  r->setSizeDelta(sprite_->size() - parentSize * span);
}

}  // namespace bingo::engine::ui
