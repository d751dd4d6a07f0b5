/*
 * Turns raw input events into pointer events on scene objects and passes keyboard input to the
 * focused field. Each pointer has a record, made by a press or by a hover move, that remembers the
 * handlers chosen at the press, so that release and drag reach them even when the pointer has
 * moved elsewhere. Every press, move and release first hit-tests the canvases, then builds the
 * event data, then updates hover and delivers.
 */
#include "engine/ui/pointer_input.h"

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"

namespace bingo::engine::ui {

// The object is tracked through its RectTransform; an object without one gives an empty reference.
PointerInput::ObjectRef::ObjectRef(SceneObject* o) : rect(o ? o->getComponent<RectTransform>() : nullptr) {}

SceneObject* PointerInput::ObjectRef::get() const {
  RectTransform* r = rect.get();
  // An object waiting for destruction counts as gone, so no further events are sent to it through
  // this reference.
  return r && !r->destroyPending() ? &r->object() : nullptr;
}

void PointerInput::attach() {
  world_.setInputHandler([this](const InputEvent& e) { handle(e); });
}

bool PointerInput::handle(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      return pointerDown(e.pointerId, Vec2{e.x, e.y});
    case InputEvent::Kind::PointerMove:
      return pointerMove(e.pointerId, Vec2{e.x, e.y});
    case InputEvent::Kind::PointerUp:
      return pointerUp(e.pointerId, Vec2{e.x, e.y});
    case InputEvent::Kind::Text:
      if (InputField* f = InputField::focusedField()) {
        f->appendText(e.text);
        return true;
      }
      return false;
    case InputEvent::Kind::Key:
      if (InputField* f = InputField::focusedField()) {
        f->pressKey(e.key);
        return true;
      }
      return false;
    case InputEvent::Kind::Back:
      return false;
  }
  return false;
}

HitResult PointerInput::hitTest(Vec2 screen) {
  // Reset first so that a miss leaves no canvas from an earlier test behind.
  lastHitCanvas_ = nullptr;
  for (Canvas* c : Canvas::canvasesFrontToBack(world_)) {
    // Canvases come front to back, so the first hit hides whatever lies behind it.
    if (HitResult hit = c->hitTest(screen)) {
      lastHitCanvas_ = c;
      return hit;
    }
  }
  return {};
}

SceneObject* PointerInput::objectAt(Vec2 screen) {
  HitResult hit = hitTest(screen);
  return hit ? &hit.graphic->object() : nullptr;
}

SceneObject* PointerInput::handlerFor(SceneObject* start, PointerEventKind kind) {
  for (SceneObject* o = start; o; o = o->parent()) {
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->componentAt(i);
      // Disabled components are passed over, so the search can go on to an ancestor.
      if (!c->activeAndEnabled()) continue;
      if (auto* t = dynamic_cast<PointerEventTarget*>(c); t && t->handlesPointerEvent(kind)) return o;
    }
  }
  return nullptr;
}

void PointerInput::deliver(SceneObject* target, PointerEventKind kind, PointerEventData& data) {
  if (!target) return;
  // Index loop: a handler may add components; destruction is deferred to the frame's end.
  for (std::size_t i = 0; i < target->componentCount(); ++i) {
    Component* c = target->componentAt(i);
    if (!c->activeAndEnabled()) continue;
    if (auto* t = dynamic_cast<PointerEventTarget*>(c); t && t->handlesPointerEvent(kind)) {
      t->onPointerEvent(kind, data);
    }
  }
}

PointerEventData PointerInput::makeData(int id, Pointer& p, Vec2 position, SceneObject* hit) {
  PointerEventData d;
  d.pointerId = id;
  d.position = position;
  d.pressPosition = p.pressPosition;
  d.delta = position - p.lastPosition;
  // The canvas of the press is preferred, so a drag that crosses onto another canvas keeps
  // measuring in one world space. Without one, the canvas just hit is used.
  Canvas* canvas = p.canvas.get();
  if (!canvas) canvas = lastHitCanvas_;
  if (canvas) {
    d.worldPosition = canvas->screenToWorld(position);
    // Both positions go through the same canvas, so their difference is a true movement in its
    // space.
    d.worldDelta = d.worldPosition - canvas->screenToWorld(p.lastPosition);
  }
  d.pressObject = p.pressHandler.get();
  d.currentObject = hit;
  d.dragging = p.dragging;
  return d;
}

void PointerInput::updateHover(Pointer& p, SceneObject* hit, PointerEventData& data) {
  p.hover = ObjectRef(hit);
  SceneObject* handler = handlerFor(hit, PointerEventKind::Enter);
  SceneObject* old = p.enterHandler.get();
  // Moving between children that share one handler changes nothing, so no Exit and Enter pair is
  // sent.
  if (handler == old) return;
  deliver(old, PointerEventKind::Exit, data);
  // Recorded before Enter is delivered, and after the old handler has had its Exit.
  p.enterHandler = ObjectRef(handler);
  deliver(handler, PointerEventKind::Enter, data);
}

bool PointerInput::pointerDown(int id, Vec2 position) {
  Pointer& p = pointers_[id];
  HitResult hit = hitTest(position);
  SceneObject* object = hit ? &hit.graphic->object() : nullptr;
  p.canvas = WeakRef<Canvas>(lastHitCanvas_);
  p.pressPosition = position;
  // Set before the data is made, so a press carries a delta of zero.
  p.lastPosition = position;
  p.pressed = true;
  p.movedPastThreshold = false;
  p.dragging = false;
  PointerEventData data = makeData(id, p, position, object);
  updateHover(p, object, data);

  SceneObject* clickHandler = handlerFor(object, PointerEventKind::Click);
  // Compared with the click handler, not the hit object, so pressing a child graphic of the
  // focused field does not end its edit.
  if (InputField* f = InputField::focusedField(); f && &f->object() != clickHandler)
    f->deactivateInputField();

  SceneObject* pressHandler = handlerFor(object, PointerEventKind::Down);
  // With no Down handler the click handler stands in as the press object, but it is not sent a
  // Down.
  p.pressHandler = ObjectRef(pressHandler ? pressHandler : clickHandler);
  p.clickHandler = ObjectRef(clickHandler);
  p.dragHandler = ObjectRef(handlerFor(object, PointerEventKind::BeginDrag));
  // The data was made before the press handler was known, so it is filled in here ahead of
  // delivery.
  data.pressObject = p.pressHandler.get();
  deliver(pressHandler, PointerEventKind::Down, data);
  return object != nullptr;
}

bool PointerInput::pointerMove(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    if (id >= 0) return false;  // a touch moves only while it is down
    // Negative ids can hover without a press; their record starts at this position, so the first
    // move has a delta of zero.
    it = pointers_.emplace(id, Pointer{}).first;
    it->second.lastPosition = position;
  }
  Pointer& p = it->second;
  if (p.pressed && p.canvas.get()) lastHitCanvas_ = p.canvas.get();
  HitResult hit = hitTest(position);
  SceneObject* object = hit ? &hit.graphic->object() : nullptr;
  PointerEventData data = makeData(id, p, position, object);
  updateHover(p, object, data);
  if (p.pressed) {
    // Distance is measured from the press, not from the last move: with a threshold of 10, an
    // offset of (6, 8) has length 10 and counts. The flag stays set until the next press, even if
    // the pointer returns or nothing takes the drag, and it rules out a click.
    if (!p.movedPastThreshold && (position - p.pressPosition).length() >= dragThreshold_) {
      p.movedPastThreshold = true;
      if (SceneObject* drag = p.dragHandler.get()) {
        p.dragging = true;
        data.dragging = true;
        deliver(drag, PointerEventKind::BeginDrag, data);
      }
    }
    // The move that begins a drag also sends its first Drag, right after BeginDrag.
    if (p.dragging) deliver(p.dragHandler.get(), PointerEventKind::Drag, data);
  }
  p.lastPosition = position;
  // A pressed pointer keeps claiming its moves even when it is over nothing.
  return object != nullptr || p.pressed;
}

bool PointerInput::pointerUp(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.pressed) return false;
  Pointer& p = it->second;
  HitResult hit = hitTest(position);
  SceneObject* object = hit ? &hit.graphic->object() : nullptr;
  PointerEventData data = makeData(id, p, position, object);
  deliver(p.pressHandler.get(), PointerEventKind::Up, data);
  SceneObject* clickHandler = p.clickHandler.get();
  // A click needs the same click handler under press and release, so sliding off a button cancels
  // it while moving among its children does not.
  if (!p.movedPastThreshold && clickHandler && handlerFor(object, PointerEventKind::Click) == clickHandler) {
    deliver(clickHandler, PointerEventKind::Click, data);
  }
  // Dragging implies that the threshold was passed, so one release never gives both Click and
  // EndDrag.
  if (p.dragging) deliver(p.dragHandler.get(), PointerEventKind::EndDrag, data);
  p.pressed = false;
  p.dragging = false;
  p.pressHandler = {};
  p.clickHandler = {};
  p.dragHandler = {};
  p.lastPosition = position;
  // A touch ends with its release, so it leaves what it hovered before its record is erased.
  // Negative ids stay and hover over whatever is now below them.
  if (id >= 0) {
    updateHover(p, nullptr, data);
    pointers_.erase(it);
  } else {
    updateHover(p, object, data);
  }
  return true;
}

}  // namespace bingo::engine::ui
