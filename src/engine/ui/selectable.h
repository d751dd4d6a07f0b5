#pragma once

#include "engine/component.h"
#include "engine/ui/geometry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/weak_ref.h"

namespace bingo::engine::ui {

enum class SelectableState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

// Base of the widgets that the player operates (button, toggle, input field, dropdown): the
// interactable flag (combined with enclosing canvas groups), the hover and press state, and the
// tint that the state gives the target graphic.
class Selectable : public Component, public PointerEventTarget {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Interactable here and allowed by every enclosing canvas group.
  bool isInteractable() const;
  SelectableState state() const;

  Transition transition() const { return transition_; }
  void setTransition(Transition t) { transition_ = t; }
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  // Brings the target graphic's tint in line with the state.
  void applyTint();
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

 private:
  WeakRef<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace bingo::engine::ui
