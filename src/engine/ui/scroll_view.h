#pragma once

#include "engine/component.h"
#include "engine/ui/geometry.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "engine/weak_ref.h"

namespace bingo::engine::ui {

enum class MovementType { Unrestricted, Clamped };

// A scroll view: dragging moves the content inside the viewport (its own rectangle unless one
// is set; put a Mask on the viewport to clip the content). The normalised position is 0 at the
// left / bottom end and 1 at the right / top end of the content.
class ScrollView : public Component, public PointerEventTarget {
 public:
  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* r) { content_ = WeakRef<RectTransform>(r); }
  RectTransform* viewport() const;
  void setViewport(RectTransform* r) { viewport_ = WeakRef<RectTransform>(r); }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movementType_; }
  void setMovementType(MovementType t) { movementType_ = t; }

  float horizontalNormalizedPosition();
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition();
  void setVerticalNormalizedPosition(float v);
  bool dragging() const { return dragging_; }

  UiEvent<Vec2>& onValueChanged() { return onValueChanged_; }
  UiEvent<const PointerEventData&>& onBeginDrag() { return onBeginDrag_; }
  UiEvent<const PointerEventData&>& onDrag() { return onDrag_; }
  UiEvent<const PointerEventData&>& onEndDrag() { return onEndDrag_; }

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 protected:
  void onDisable() override;

 private:
  struct Bounds {
    Rect view;     // the viewport in the content's parent space
    Rect content;  // the content in the same space
  };
  bool bounds(Bounds& out);
  float normalized(int axis);
  void setNormalized(int axis, float v);
  void moveContent(Vec2 delta);
  void notifyValue();

  WeakRef<RectTransform> content_;
  WeakRef<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Clamped;
  bool dragging_ = false;
  UiEvent<Vec2> onValueChanged_;
  UiEvent<const PointerEventData&> onBeginDrag_;
  UiEvent<const PointerEventData&> onDrag_;
  UiEvent<const PointerEventData&> onEndDrag_;
};

}  // namespace bingo::engine::ui
