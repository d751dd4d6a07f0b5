/*
 * Scrolls a content rectangle behind a viewport, by dragging or by setting a normalised position.
 * Both ways measure the two rectangles in the space of the content's parent, shift the content's
 * anchored position by the difference and then report the new position to the listeners. Drag
 * events count only between a begin and an end, tracked by one flag that disabling the component
 * clears.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::engine::ui {

RectTransform* ScrollView::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return object().getComponent<RectTransform>();
}

// Returns false and leaves `out` untouched when the content, the viewport or the content's parent
// rectangle is missing.
bool ScrollView::bounds(Bounds& out) {
  RectTransform* content = content_.get();
  RectTransform* view = viewport();
  if (!content || !view) return false;
  RectTransform* space = content->parentRect();
  if (!space) return false;
  // Both rectangles in the content parent's space, through world space.
  auto toSpace = [&](RectTransform& r) {
    Rect local = r.rect();
    Vec2 a = space->worldToLocalPoint(r.localToWorldPoint(local.min()));
    Vec2 b = space->worldToLocalPoint(r.localToWorldPoint(local.max()));
    // A mirrored scale can swap the two corners; min and fabs still give the lower corner and a
    // size that is not negative.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  };
  out.view = toSpace(*view);
  out.content = toSpace(*content);
  return true;
}

// The share of the hidden length that lies before the viewport. With content at -50, 300 wide, and
// a view at 0, 100 wide, 200 is hidden and 50 lies before it, giving 0.25. Content that fits gives
// 0.
float ScrollView::normalized(int axis) {
  Bounds b;
  if (!bounds(b)) return 0.0f;
  float hidden = axis == 0 ? b.content.width - b.view.width : b.content.height - b.view.height;
  if (hidden <= 0.0f) return 0.0f;
  float offset = axis == 0 ? b.view.x - b.content.x : b.view.y - b.content.y;
  return offset / hidden;
}

void ScrollView::setNormalized(int axis, float v) {
  Bounds b;
  if (!std::isfinite(v) || !bounds(b)) return;
  float hidden = axis == 0 ? b.content.width - b.view.width : b.content.height - b.view.height;
  if (hidden <= 0.0f) return;
  // The inverse of normalized(): in the same example 0.75 wants the content's start at 0 - 0.75 *
  // 200 = -150, a change of -100 from -50.
  float wantMin = (axis == 0 ? b.view.x : b.view.y) - v * hidden;
  float change = wantMin - (axis == 0 ? b.content.x : b.content.y);
  if (change == 0.0f) return;
  RectTransform* content = content_.get();
  Vec2 p = content->anchoredPosition();
  content->setAnchoredPosition(axis == 0 ? Vec2{p.x + change, p.y} : Vec2{p.x, p.y + change});
  notifyValue();
}

float ScrollView::horizontalNormalizedPosition() {
  return normalized(0);
}

void ScrollView::setHorizontalNormalizedPosition(float v) {
  setNormalized(0, v);
}

float ScrollView::verticalNormalizedPosition() {
  return normalized(1);
}

void ScrollView::setVerticalNormalizedPosition(float v) {
  setNormalized(1, v);
}

// Measures again, so it must be called after the content has moved.
void ScrollView::notifyValue() {
  onValueChanged_.invoke(Vec2{normalized(0), normalized(1)});
}

void ScrollView::moveContent(Vec2 worldDelta) {
  RectTransform* content = content_.get();
  if (!content) return;
  RectTransform* space = content->parentRect();
  // Without a parent rectangle the world delta is used as it is, and the clamping below is skipped
  // because bounds() fails too.
  Vec2 delta = space ? space->worldToLocal().applyVector(worldDelta) : worldDelta;
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  if (movementType_ == MovementType::Clamped) {
    Bounds b;
    if (bounds(b)) {
      // The content may move only so far that it still covers the viewport.
      auto clampAxis = [](float d, float contentMin, float contentSize, float viewMin, float viewSize) {
        // With the view at 0 to 100 and the content at -50 to 250, the range is -150 to 50, so a
        // drag of 80 moves it by 50. Zero stays in the range, so content already past an edge is
        // not pushed further out.
        float lo = std::min(viewMin + viewSize - (contentMin + contentSize), 0.0f);
        float hi = std::max(viewMin - contentMin, 0.0f);
        // Content that fits has one allowed place, with its start on the viewport's start,
        // whatever the drag.
        if (contentSize <= viewSize) lo = hi = viewMin - contentMin;
        return std::clamp(d, std::min(lo, hi), std::max(lo, hi));
      };
      delta.x = clampAxis(delta.x, b.content.x, b.content.width, b.view.x, b.view.width);
      delta.y = clampAxis(delta.y, b.content.y, b.content.height, b.view.y, b.view.height);
    }
  }
  // A drag stopped by an edge does not raise onValueChanged, though onPointerEvent still raises
  // onDrag.
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  content->setAnchoredPosition(content->anchoredPosition() + delta);
  notifyValue();
}

// The same three kinds that onPointerEvent acts on; keep the two in step.
bool ScrollView::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
         kind == PointerEventKind::EndDrag;
}

void ScrollView::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  switch (kind) {
    case PointerEventKind::BeginDrag:
      dragging_ = true;
      onBeginDrag_.invoke(data);
      break;
    case PointerEventKind::Drag:
      if (!dragging_) break;
      // The content moves first, so onDrag listeners read the new position.
      moveContent(data.worldDelta);
      onDrag_.invoke(data);
      break;
    case PointerEventKind::EndDrag:
      if (!dragging_) break;
      dragging_ = false;
      onEndDrag_.invoke(data);
      break;
    default:
      break;
  }
}

// Ends a drag without raising onEndDrag; the rest of that gesture is ignored until the next
// BeginDrag.
void ScrollView::onDisable() {
  dragging_ = false;
}

}  // namespace bingo::engine::ui
