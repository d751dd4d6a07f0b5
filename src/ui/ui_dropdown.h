#pragma once

#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"

namespace bingo::ui {

// A dropdown that always reports a choice: its opened list's items start switched off, so a tap
// always switches one on, and choosing the option already selected raises the value-changed
// event again (the screens use it to re-run what that choice does).
class UIDropdown : public engine::ui::Dropdown {
 public:
  // Opens the list (as the plain dropdown does) and takes over its items' toggles.
  void ShowController();
  void OnSelectItemEx(engine::ui::Toggle& toggle);

  void onPointerEvent(engine::ui::PointerEventKind kind, engine::ui::PointerEventData& data) override;
};

}  // namespace bingo::ui
