/*
 * Gives Lua the Toggle widget with its on state, its group and graphic, and the methods that
 * manage value-changed listeners. Plain members go through the M wrapper, while group and graphic
 * have their own accessors because they hand out components and accept nil. RegisterToggle adds
 * the shared statics first, which also bind the C++ type to the class.
 */
#include "engine/ui/toggle.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::Toggle;
const BoundClass kToggleClass{"Toggle", &kSelectableClass};
using ValueChanged = ListenerMethods<Toggle, kToggleClass, &Toggle::onValueChanged>;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kToggleClass>::Function;

int Group(lua_State* L) {
  return Protect(L, [L] {
    // The upcast makes the call pick the Push overload for a component pointer.
    Push(L, static_cast<engine::Component*>(Args(L).Self<Toggle>(kToggleClass)->group()));
    return 1;
  });
}

int SetGroup(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Toggle* self = a.Self<Toggle>(kToggleClass);
    // Nil passes null and so clears the group; another value is read as an instance of the
    // ToggleGroup class.
    self->setGroup(a.isNil(2) ? nullptr : a.Instance<engine::ui::ToggleGroup>(2, kToggleGroupClass, "group"));
    return 0;
  });
}

int Graphic(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<engine::Component*>(Args(L).Self<Toggle>(kToggleClass)->graphic()));
    return 1;
  });
}

int SetGraphic(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Toggle* self = a.Self<Toggle>(kToggleClass);
    self->setGraphic(a.isNil(2) ? nullptr : a.Instance<engine::ui::Graphic>(2, kGraphicClass, "graphic"));
    return 0;
  });
}

}  // namespace

void RegisterToggle(lua_State* L) {
  ClassBuilder b(L, kToggleClass);
  WidgetStatics<Toggle, kToggleClass>::Register(b);
  b.Property("isOn", M<&Toggle::isOn>, M<&Toggle::setIsOn>)
      .Property("group", Group, SetGroup)
      .Property("graphic", Graphic, SetGraphic)
      .Method("SetIsOnWithoutNotify", M<&Toggle::setIsOnWithoutNotify>)
      .Method("AddOnValueChanged", ValueChanged::Add)
      .Method("RemoveOnValueChanged", ValueChanged::Remove)
      .Method("ClearOnValueChanged", ValueChanged::Clear);
}

}  // namespace bingo::host::lua
