#pragma once

#include <map>

#include "engine/input_event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/weak_ref.h"

namespace bingo::engine {
class World;
}

namespace bingo::engine::ui {

// Turns raw pointer input into widget events. Each pointer (id < 0: the mouse, which hovers
// without a press; id >= 0: a touch, which exists from down to up) is hit-tested against the
// world's canvases, front-most first. A click is a down and an up on the same click handler
// with the pointer never moved past the drag threshold; past it a drag starts on the nearest
// drag handler. Leaving the pressed widget takes its highlight; releasing elsewhere clicks
// nothing. Typed text and keys go to the focused input field.
class PointerInput {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;  // screen pixels

  explicit PointerInput(World& world) : world_(world) {}

  // Makes this the world's input handler (the frame's input step then feeds it).
  void attach();
  // True when the event was taken (a pointer event over a widget, text or a key for a focused
  // input field).
  bool handle(const InputEvent& event);

  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The front-most graphic under a screen point over all canvases.
  HitResult hitTest(Vec2 screen);
  SceneObject* objectAt(Vec2 screen);
  // The object whose handler would take an event of this kind for a hit on `start`.
  static SceneObject* handlerFor(SceneObject* start, PointerEventKind kind);

 private:
  // Holds an object through its rectangle, so that a destroyed object reads as null.
  struct ObjectRef {
    WeakRef<RectTransform> rect;
    ObjectRef() = default;
    explicit ObjectRef(SceneObject* o);
    SceneObject* get() const;
  };
  struct Pointer {
    ObjectRef hover;
    ObjectRef enterHandler;
    ObjectRef pressHandler;
    ObjectRef clickHandler;
    ObjectRef dragHandler;
    WeakRef<Canvas> canvas;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool pressed = false;
    bool movedPastThreshold = false;
    bool dragging = false;
  };

  bool pointerDown(int id, Vec2 position);
  bool pointerMove(int id, Vec2 position);
  bool pointerUp(int id, Vec2 position);
  void updateHover(Pointer& p, SceneObject* hit, PointerEventData& data);
  PointerEventData makeData(int id, Pointer& p, Vec2 position, SceneObject* hit);
  static void deliver(SceneObject* target, PointerEventKind kind, PointerEventData& data);

  World& world_;
  std::map<int, Pointer> pointers_;
  float dragThreshold_ = kDefaultDragThreshold;
  Canvas* lastHitCanvas_ = nullptr;
};

}  // namespace bingo::engine::ui
