/*
 * Binds the state shared by interactive widgets: whether they react and which graphic they drive.
 * interactable is the object's own switch and can be written, while isInteractable is a separate
 * query that can only be read.
 */
#include "engine/ui/selectable.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kSelectableClass{"Selectable", &kComponentClass};

namespace {

using engine::ui::Selectable;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kSelectableClass>::Function;

int TargetGraphic(lua_State* L) {
  return Protect(L, [L] {
    // Upcast to Component, the pointer type the bindings push for components.
    Push(L, static_cast<engine::Component*>(Args(L).Self<Selectable>(kSelectableClass)->targetGraphic()));
    return 1;
  });
}

int SetTargetGraphic(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Selectable* self = a.Self<Selectable>(kSelectableClass);
    // A nil removes the target graphic. Other values are checked against the Graphic class, so
    // handles of derived classes such as Text and RawImage are meant to fit here.
    self->setTargetGraphic(a.isNil(2) ? nullptr
                                      : a.Instance<engine::ui::Graphic>(2, kGraphicClass, "graphic"));
    return 0;
  });
}

}  // namespace

// The base of Button, Toggle, InputField and Dropdown: their handles answer these too.
void RegisterSelectable(lua_State* L) {
  ClassBuilder(L, kSelectableClass)
      .Property("interactable", M<&Selectable::interactable>, M<&Selectable::setInteractable>)
      .Property("isInteractable", M<&Selectable::isInteractable>)
      .Property("targetGraphic", TargetGraphic, SetTargetGraphic);
}

}  // namespace bingo::host::lua
