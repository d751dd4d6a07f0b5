#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bingo::engine::ui {

// Raises onClick for a click while interactable.
class Button : public Selectable {
 public:
  UiEvent<>& onClick() { return onClick_; }
  // A click as the player would give it (for scripts and tests); ignored when not interactable.
  void press();

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace bingo::engine::ui
