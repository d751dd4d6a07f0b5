/*
 * Binds the button widget to Lua as a child of Selectable. Scripts add, remove and clear click
 * listeners on onClick, and Press calls the widget's own press.
 */
#include "engine/ui/button.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kButtonClass{"Button", &kSelectableClass};

namespace {

using engine::ui::Button;
using Click = ListenerMethods<Button, kButtonClass, &Button::onClick>;

}  // namespace

void RegisterButton(lua_State* L) {
  // Named, not temporary, because WidgetStatics adds to the same class before the methods do.
  ClassBuilder b(L, kButtonClass);
  WidgetStatics<Button, kButtonClass>::Register(b);
  b.Method("AddOnClick", Click::Add)
      .Method("RemoveOnClick", Click::Remove)
      .Method("ClearOnClick", Click::Clear)
      .Method("Press", WrapMethod<&Button::press, kButtonClass>::Function);
}

}  // namespace bingo::host::lua
