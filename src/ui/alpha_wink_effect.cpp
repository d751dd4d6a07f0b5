/*
 * Loops a two-part fade on an image, from the begin alpha to the end alpha and back.
 */
#include "ui/alpha_wink_effect.h"

#include "engine/scene_object.h"

namespace bingo::ui {

using namespace engine::motion;

void AlphaWinkEffect::start() {
  if (!img_render) img_render = object().getComponent<engine::ui::Image>();
  if (bAutoPlay) Play();
}

void AlphaWinkEffect::Init(float begin, float end) {
  beginAlpha = begin;
  endAlpha = end;
}

void AlphaWinkEffect::Play() {
  killTween(*this, sequence);
  if (!img_render) img_render = object().getComponent<engine::ui::Image>();
  // Without an image there is nothing to fade, so no sequence is started.
  if (!img_render) return;
  // Each loop ends at this alpha, so repeats join without a jump.
  img_render->setAlpha(beginAlpha);
  sequence = effectSequence(*this)
                 .append(fade(img_render, endAlpha, beTime).ease(beCurve))
                 .append(fade(img_render, beginAlpha, ebTime).ease(ebCurve))
                 .setLoops(TweenManager::kForever);
}

}  // namespace bingo::ui
