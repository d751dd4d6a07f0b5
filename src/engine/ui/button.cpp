/*
 * Turns a click into the onClick event while the button is active and interactable, and passes
 * other pointer events on to Selectable.
 */
#include "engine/ui/button.h"

namespace bingo::engine::ui {

void Button::press() {
  if (activeAndEnabled() && isInteractable()) onClick_.invoke();
}

bool Button::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Click || Selectable::handlesPointerEvent(kind);
}

void Button::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Click) {
    press();
    return;
  }
  Selectable::onPointerEvent(kind, data);
}

}  // namespace bingo::engine::ui
