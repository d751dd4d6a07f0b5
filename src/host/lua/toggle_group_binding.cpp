/*
 * Gives Lua the ToggleGroup component with its switch-off rule, its group-wide query and reset,
 * and a read-only list of its toggles. The list is a fresh Lua table on each read, so a script
 * that edits it leaves the group itself untouched.
 */
#include "engine/ui/toggle.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kToggleGroupClass{"ToggleGroup", &kComponentClass};

namespace {

using engine::ui::ToggleGroup;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kToggleGroupClass>::Function;

// The group's toggles as a list, in the order they joined.
int Toggles(lua_State* L) {
  return Protect(L, [L] {
    const auto& toggles = Args(L).Self<ToggleGroup>(kToggleGroupClass)->toggles();
    lua_createtable(L, static_cast<int>(toggles.size()), 0);
    int i = 0;
    for (engine::ui::Toggle* t : toggles) {
      Push(L, static_cast<engine::Component*>(t));
      // Lua lists start at 1, so the index is raised before use. The table lies at -2, under the
      // toggle just pushed.
      lua_rawseti(L, -2, ++i);
    }
    return 1;
  });
}

}  // namespace

void RegisterToggleGroup(lua_State* L) {
  ClassBuilder b(L, kToggleGroupClass);
  WidgetStatics<ToggleGroup, kToggleGroupClass>::Register(b);
  b.Property("allowSwitchOff", M<&ToggleGroup::allowSwitchOff>, M<&ToggleGroup::setAllowSwitchOff>)
      .Property("toggles", Toggles)
      .Method("AnyTogglesOn", M<&ToggleGroup::anyTogglesOn>)
      .Method("SetAllTogglesOff", M<&ToggleGroup::setAllTogglesOff>);
}

}  // namespace bingo::host::lua
