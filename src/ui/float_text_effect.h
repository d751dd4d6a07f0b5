/*
 * Declares a self-resetting score text: enabling it records or restores its resting state, and
 * each run starts from there.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/motion/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bingo::ui {

// A score text that rises by `distance` layout units from where it was placed, waits and fades.
class FloatTextEffect : public engine::Component {
 public:
  float move_time = 0.0f;
  engine::motion::AnimationCurve move_curve;
  float pause_time = 0.0f;
  // Added to origenPosition in anchored coordinates, unlike the effects that scale their distance
  // to world units.
  float distance = 0.0f;
  float fade_time = 0.0f;
  engine::motion::AnimationCurve fade_curve;
  engine::motion::TweenHandle sequence;
  bool isInitialized = false;
  engine::ui::Text* txt_score = nullptr;
  engine::ui::RectTransform* rectTrans = nullptr;
  // Recorded once, by the first Initialize, so later runs do not drift.
  engine::ui::Vec2 origenPosition;
  std::function<void()> play_callbak;

  engine::ui::Text* ScoreText() const { return txt_score; }
  void SetText(const std::string& content, std::function<void()> callback);
  void Initialize();
  void Play();
  // Goes through SetText, so it also replaces the shown text and clears the stored callback.
  void PlayAnim() { SetText("50", nullptr); }

 protected:
  void onEnable() override { Initialize(); }
};

}  // namespace bingo::ui
