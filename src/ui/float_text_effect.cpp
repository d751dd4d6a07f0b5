/*
 * Floats a score text up from its resting place, pauses, fades it and calls back. SetText is the
 * usual entry: it stores the text and callback, then calls Play, which resets the text before
 * building the sequence.
 */
#include "ui/float_text_effect.h"

#include "engine/scene_object.h"
#include "ui/base_effect.h"

namespace bingo::ui {

using namespace engine::motion;

void FloatTextEffect::Initialize() {
  // The first call only records the resting position; later calls restore alpha and position from
  // it. Components missing at that first call are not looked up again.
  if (!isInitialized) {
    if (!txt_score) txt_score = object().getComponent<engine::ui::Text>();
    if (!rectTrans) rectTrans = object().getComponent<engine::ui::RectTransform>();
    if (rectTrans) origenPosition = rectTrans->anchoredPosition();
    isInitialized = true;
    return;
  }
  if (txt_score) txt_score->setAlpha(1.0f);
  if (rectTrans) rectTrans->setAnchoredPosition(origenPosition);
}

void FloatTextEffect::SetText(const std::string& content, std::function<void()> callback) {
  if (!isInitialized) Initialize();
  if (txt_score) txt_score->setText(content);
  play_callbak = std::move(callback);
  Play();
}

void FloatTextEffect::Play() {
  killTween(*this, sequence);
  // Runs after the kill, so a replay in mid-rise starts again from the resting place at full
  // alpha.
  Initialize();
  if (!txt_score || !rectTrans) return;
  sequence = effectSequence(*this)
                 .append(moveAnchored(rectTrans, origenPosition + engine::ui::Vec2{0.0f, distance}, move_time)
                             .ease(move_curve))
                 .appendInterval(pause_time)
                 .append(fade(txt_score, 0.0f, fade_time).ease(fade_curve))
                 .appendCallback([this] { invokeCopy(play_callbak); });
}

}  // namespace bingo::ui
