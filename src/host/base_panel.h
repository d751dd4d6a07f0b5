#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/motion/tween.h"
#include "engine/weak_ref.h"
#include "host/manager.h"

namespace bingo::engine::ui {
class RectTransform;
}

namespace bingo::host {

enum class PanelType : std::int32_t { Normal = 0, AlwaysTop = 1, AlwaysBottom = 2 };

// Every panel's open and close moves (scale-in, slide from the right, rise from the bottom) and
// its stacking rule. A closed panel is parked off screen to the right, never destroyed. Each
// open or close first stops the panel's running moves, so a move never finishes on top of a
// newer one.
class BasePanel final : public View {
 public:
  static constexpr float offset_x = 10000.0f;
  static constexpr float kScaleSeconds = 0.4f;
  static constexpr float kSlideSeconds = 0.25f;

  // The top safe height of a notched screen; 0 (the default) for a screen without a notch.
  static void SetTopSafeHeight(std::function<float()> height);

  bool IsOpen = false;
  std::function<void()> CloseCompleted;
  PanelType MyType = PanelType::AlwaysTop;

  void SetPanelType(PanelType type) { MyType = type; }
  void OnCloseCompleted(std::function<void()> back) { CloseCompleted = std::move(back); }
  void OpenUI(engine::ui::RectTransform* trans);
  void CloseUI(bool func, engine::ui::RectTransform* trans);
  BasePanel* PushUI();
  BasePanel* PopUI();
  BasePanel* PresentUI();
  BasePanel* DissmisUI();
  void Adopt();

 protected:
  void onDestroy() override;

 private:
  engine::ui::RectTransform* Rect() const;
  void ApplyStacking();
  void Park();
  void Closed(bool callBack);
  void StopMoves();
  void SlideIn(float fromX, float fromY);
  void SlideOut(float toX, float toY);
  std::array<float, 2> ScreenSize() const;
  float ScreenWidth() const;
  float ScreenHeight() const;
  void Log(const char* what) const;

  engine::motion::TweenHandle move_;
  engine::motion::TweenHandle scale_;
  // The widget a scale move runs on, if it still lives.
  engine::WeakRef<engine::ui::RectTransform> scaled_;
};

}  // namespace bingo::host
