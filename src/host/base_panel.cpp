/*
 * Shows and hides a panel by moving its rectangle, with an optional scale effect on one of its
 * widgets. Opening and closing both begin with StopMoves, so a new request replaces whatever
 * motion is running. IsOpen changes when a motion starts, not when it ends, while parking and
 * CloseCompleted wait for the end. A closed panel is not deactivated or destroyed here; it is
 * parked beside the screen.
 */
#include "host/base_panel.h"

#include "data/local_manager.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace bingo::host {

namespace {

// One provider shared by all panels. Being a function-local static, it is built on first use, and
// it stays empty until SetTopSafeHeight is called.
std::function<float()>& topSafeHeight() {
  static std::function<float()> height;
  return height;
}

}  // namespace

void BasePanel::SetTopSafeHeight(std::function<float()> height) {
  topSafeHeight() = std::move(height);
}

engine::ui::RectTransform* BasePanel::Rect() const {
  return object().getComponent<engine::ui::RectTransform>();
}

// The canvas size as LocalManager holds it; while that is unknown (no LocalManager, or no canvas
// when it was set up) it is measured from the main canvas.
std::array<float, 2> BasePanel::ScreenSize() const {
  data::LocalManager* local = data::LocalManager::InstanceAwake(object().world());
  std::array<float, 2> size = local ? local->ScreenSize : std::array<float, 2>{0.0f, 0.0f};
  if (size[0] > 0.0f && size[1] > 0.0f) return size;
  if (engine::ui::Canvas* canvas = engine::ui::Canvas::main(object().world())) {
    engine::ui::Vec2 measured = canvas->logicalSize();
    size = {measured.x, measured.y};
    // Stored back so that later calls, from this or other panels, can skip the measuring.
    if (local) local->ScreenSize = size;
  }
  return size;
}

float BasePanel::ScreenWidth() const {
  return ScreenSize()[0];
}

float BasePanel::ScreenHeight() const {
  return ScreenSize()[1];
}

void BasePanel::Log(const char* what) const {
  engine::logLine(engine::LogLevel::Info, ">>>>>【界面】:" + object().name() + what);
}

// Without this, a slide-out still running when the panel is reopened could finish later and park
// the open panel.
void BasePanel::StopMoves() {
  auto& tweens = engine::motion::TweenManager::of(object().world());
  tweens.kill(move_);
  tweens.kill(scale_);
  // A scale-in or scale-out cut short leaves its widget at full size.
  if (auto* widget = scaled_.get()) widget->setLocalScale(1.0f);
  scaled_ = {};
}

void BasePanel::onDestroy() {
  // The panel's widgets go with it: only the moves are stopped, no widget is touched.
  auto& tweens = engine::motion::TweenManager::of(object().world());
  tweens.kill(move_);
  tweens.kill(scale_);
  scaled_ = {};
}

// Applied at every opening because siblings may have changed since the last one. With four
// siblings, AlwaysTop takes index 3 and AlwaysBottom index 0; other types keep their place.
void BasePanel::ApplyStacking() {
  if (MyType == PanelType::AlwaysTop)
    object().setSiblingIndex(object().parent() ? object().parent()->childCount() - 1 : 0);
  else if (MyType == PanelType::AlwaysBottom)
    object().setSiblingIndex(0);
}

void BasePanel::Park() {
  // A screen width of 1080 and an offset_x of 100 park the panel at x 1180.
  if (auto* rect = Rect()) rect->setLocalPosition({ScreenWidth() + offset_x, 0.0f});
}

void BasePanel::Closed(bool callBack) {
  // Parking comes before the callback, so a handler sees the panel already moved away and a
  // position it sets is not overwritten.
  Park();
  if (callBack && CloseCompleted) CloseCompleted();
}

// Lowers the panel's top edge by the safe height: 90 gives a top offset of -90 and a bottom offset
// of 0. With no provider or a height of zero, the offsets stay as they are.
void BasePanel::Adopt() {
  const float top = topSafeHeight() ? topSafeHeight()() : 0.0f;
  if (top <= 0.0f) return;
  if (auto* rect = Rect()) {
    rect->setOffsetMax({0.0f, -top});
    rect->setOffsetMin({0.0f, 0.0f});
  }
}

// Does not check IsOpen, so calling it on an open panel places it again and replays the scale
// effect. A null trans opens the panel without the effect.
void BasePanel::OpenUI(engine::ui::RectTransform* trans) {
  StopMoves();
  ApplyStacking();
  if (auto* rect = Rect()) rect->setLocalPosition({0.0f, 0.0f});
  Adopt();
  if (trans) {
    trans->setLocalScale(0.0f);
    // Remembered so that StopMoves can restore the widget to full size if the effect is
    // interrupted; the reference is weak because the widget may be destroyed first.
    scaled_ = engine::WeakRef<engine::ui::RectTransform>(trans);
    scale_ =
        engine::motion::TweenManager::of(object().world())
            .tween(engine::motion::scaleTo(trans, 1.0f, kScaleSeconds).ease(engine::motion::Ease::OutBack))
            .guardedBy(this)
            .onComplete([this] { scaled_ = {}; });
  }
  IsOpen = true;
  Log(" 打开");
}

// func decides whether CloseCompleted runs. With a trans, parking and the callback wait until it
// has shrunk; without one, they happen within this call.
void BasePanel::CloseUI(bool func, engine::ui::RectTransform* trans) {
  StopMoves();
  if (trans) {
    scaled_ = engine::WeakRef<engine::ui::RectTransform>(trans);
    scale_ = engine::motion::TweenManager::of(object().world())
                 .tween(engine::motion::scaleTo(trans, 0.0f, kScaleSeconds))
                 .guardedBy(this)
                 .onComplete([this, trans, func] {
                   scaled_ = {};
                   // Full size is restored before parking, since a later opening without trans
                   // would not reset the scale.
                   trans->setLocalScale(1.0f);
                   Closed(func);
                 });
  } else {
    Closed(func);
  }
  IsOpen = false;
  Log(" 关闭");
}

void BasePanel::SlideIn(float fromX, float fromY) {
  StopMoves();
  auto* rect = Rect();
  if (rect) rect->setLocalPosition({fromX, fromY});
  ApplyStacking();
  if (rect) {
    // The safe height is applied once the slide has arrived, so setting the offsets does not
    // disturb the move.
    move_ = engine::motion::TweenManager::of(object().world())
                .tween(engine::motion::moveLocal(rect, {0.0f, 0.0f}, kSlideSeconds))
                .guardedBy(this)
                .onComplete([this] { Adopt(); });
  }
  // Set even while the panel is still sliding, so a second PushUI is ignored and PopUI can already
  // turn it back.
  IsOpen = true;
  Log(" 打开");
}

// Unlike CloseUI, this asks for CloseCompleted every time. The target is just where the slide
// ends; Closed then parks the panel to the right, even after a downward exit.
void BasePanel::SlideOut(float toX, float toY) {
  StopMoves();
  if (auto* rect = Rect()) {
    move_ = engine::motion::TweenManager::of(object().world())
                .tween(engine::motion::moveLocal(rect, {toX, toY}, kSlideSeconds))
                .guardedBy(this)
                .onComplete([this] { Closed(true); });
  } else {
    Closed(true);
  }
  IsOpen = false;
  Log(" 关闭");
}

BasePanel* BasePanel::PushUI() {
  if (!IsOpen) SlideIn(ScreenWidth(), 0.0f);
  return this;
}

// Checks IsOpen alone, so it also closes a panel that was opened with PresentUI or OpenUI.
BasePanel* BasePanel::PopUI() {
  if (IsOpen) SlideOut(ScreenWidth(), 0.0f);
  return this;
}

BasePanel* BasePanel::PresentUI() {
  // Enters from below: with a height of 1920 the panel starts at y -1920 and rises to 0.
  if (!IsOpen) SlideIn(0.0f, -ScreenHeight());
  return this;
}

BasePanel* BasePanel::DissmisUI() {
  if (IsOpen) SlideOut(0.0f, -ScreenHeight());
  return this;
}

}  // namespace bingo::host
