/*
 * Turns pointer events, the interactable flag and the enclosing canvas groups into one of four
 * states, and paints that state on a graphic as a tint. The state is not stored: state() works it
 * out from the flags at each call. So the code that changes a flag here ends with applyTint(),
 * except onDisable(), which leaves the tint to the next onEnable().
 */
#include "engine/ui/selectable.h"

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"

namespace bingo::engine::ui {

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  // A press held when the widget is switched off is forgotten, so switching it on again cannot
  // bring back Pressed.
  if (!on) pressed_ = false;
  applyTint();
}

bool Selectable::isInteractable() const {
  return interactable_ && CanvasGroup::groupsAllowInteraction(object());
}

SelectableState Selectable::state() const {
  if (!isInteractable()) return SelectableState::Disabled;
  // Leaving while pressed shows Normal and coming back shows Pressed again, because Exit keeps
  // pressed_.
  if (pressed_ && hovered_) return SelectableState::Pressed;
  if (hovered_) return SelectableState::Highlighted;
  return SelectableState::Normal;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return object().getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* g) {
  targetGraphic_ = WeakRef<Graphic>(g);
  applyTint();
}

bool Selectable::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Enter ||
         kind == PointerEventKind::Exit;
}

void Selectable::onPointerEvent(PointerEventKind kind, PointerEventData&) {
  switch (kind) {
    case PointerEventKind::Down:
      pressed_ = isInteractable();
      // Down implies hover, so a press shows even when no Enter came before it.
      hovered_ = true;
      break;
    case PointerEventKind::Up:
      pressed_ = false;
      break;
    case PointerEventKind::Enter:
      hovered_ = true;
      break;
    case PointerEventKind::Exit:
      hovered_ = false;
      break;
    default:
      break;
  }
  applyTint();
}

void Selectable::onEnable() {
  applyTint();
}

void Selectable::onDisable() {
  hovered_ = false;
  pressed_ = false;
}

void Selectable::applyTint() {
  if (transition_ != Transition::ColorTint || !activeAndEnabled()) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  switch (state()) {
    case SelectableState::Normal:
      g->setTint(normalColor);
      break;
    case SelectableState::Highlighted:
      g->setTint(highlightedColor);
      break;
    case SelectableState::Pressed:
      g->setTint(pressedColor);
      break;
    case SelectableState::Disabled:
      g->setTint(disabledColor);
      break;
  }
}

}  // namespace bingo::engine::ui
