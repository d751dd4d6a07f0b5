/*
 * Runs two independent tweens on one object, a scale pulse and a text fade, each behind its own
 * handle so that either can be started or killed alone. Disabling kills both and, unlike KillBR,
 * does not reset the scale.
 */
#include "ui/scale_fade_cycle_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/base_effect.h"

namespace bingo::ui {

using namespace engine::motion;

void ScaleFadeCycleEffect::InitBR(float min, float max) {
  BRBeginScale = max;
  BREndScale = min;
}

void ScaleFadeCycleEffect::PlayBR(int times) {
  // A call during a running pulse is ignored together with its loop count, so changing the count
  // takes a KillBR first.
  if (tweenRunning(*this, BRSequence)) return;
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  rect->setLocalScale(BRBeginScale);
  BRSequence = effectSequence(*this)
                   .append(scaleTo(rect, BREndScale, BRToEndScaleTime).ease(BRToEndScaleCurve))
                   .append(scaleTo(rect, BRBeginScale, BRToBeginScaleTime).ease(BRToBeginScaleCurve))
                   .setLoops(times);
}

void ScaleFadeCycleEffect::KillBR() {
  // The scale is reset just for a running pulse; one that has used up its loops has already ended
  // on its leg back to BRBeginScale.
  if (!tweenRunning(*this, BRSequence)) return;
  killTween(*this, BRSequence);
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setLocalScale(BRBeginScale);
}

void ScaleFadeCycleEffect::PlayFadeBR(int times) {
  if (tweenRunning(*this, BRSequenceFade)) return;
  // Without a text the blink has no steps and ends at once.
  auto* text = object().getComponent<engine::ui::Text>();
  if (!text) return;
  // The fade has its own durations but borrows the two scale curves, so editing a curve changes
  // both effects.
  BRSequenceFade = effectSequence(*this)
                       .append(fade(text, kBlinkAlpha, BRToBeginFadeTime).ease(BRToEndScaleCurve))
                       .append(fade(text, 1.0f, BRToEndedFadeTime).ease(BRToBeginScaleCurve))
                       .setLoops(times)
                       .setUnscaled(true);
}

void ScaleFadeCycleEffect::KillFadeBR() {
  killTween(*this, BRSequenceFade);
}

void ScaleFadeCycleEffect::onEnable() {
  if (BRIsAutoPlay) PlayBR(-1);
}

void ScaleFadeCycleEffect::onDisable() {
  killTween(*this, BRSequence);
  killTween(*this, BRSequenceFade);
}

}  // namespace bingo::ui
