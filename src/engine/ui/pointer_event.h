#pragma once

#include "engine/ui/geometry.h"

namespace bingo::engine {
class SceneObject;
}

namespace bingo::engine::ui {

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };
inline constexpr int kPointerEventKindCount = 8;

// What a pointer event carries. Positions are screen pixels (origin top-left, y down);
// worldPosition and worldDelta are in the hit canvas's space (y up).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  Vec2 worldPosition;
  Vec2 worldDelta;
  SceneObject* pressObject = nullptr;    // the object whose handler received the press
  SceneObject* currentObject = nullptr;  // the object under the pointer (hit graphic's object)
  bool dragging = false;
};

// A component that takes pointer events. An event goes to the nearest object, from the hit
// graphic's object up through its ancestors, that has a live component handling its kind; every
// such component on that object receives it.
class PointerEventTarget {
 public:
  virtual bool handlesPointerEvent(PointerEventKind kind) const = 0;
  virtual void onPointerEvent(PointerEventKind kind, PointerEventData& data) = 0;

 protected:
  ~PointerEventTarget() = default;
};

}  // namespace bingo::engine::ui
