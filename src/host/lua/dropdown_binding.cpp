/*
 * Binds the dropdown to Lua as a child of Selectable. Option texts cross as plain Lua lists:
 * Options builds one from the widget, and texts reads one for AddOptions. Value, visibility and
 * listener members use the shared wrappers.
 */
#include "engine/ui/dropdown.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::Dropdown;
const BoundClass kDropdownClass{"Dropdown", &kSelectableClass};
using ValueChanged = ListenerMethods<Dropdown, kDropdownClass, &Dropdown::onValueChanged>;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kDropdownClass>::Function;

// The options' texts as a list.
int Options(lua_State* L) {
  return Protect(L, [L] {
    const auto& options = Args(L).Self<Dropdown>(kDropdownClass)->options();
    // Each read makes a new table, so a script that edits it does not change the dropdown.
    lua_createtable(L, static_cast<int>(options.size()), 0);
    int i = 0;
    for (const auto& o : options) {
      Push(L, o.text);
      // Counting up before storing starts the list at 1: options A and B become t[1] and t[2].
      // lua_rawseti pops the text, leaving the table on top.
      lua_rawseti(L, -2, ++i);
    }
    return 1;
  });
}

// A list of texts; anything else in it is an error.
std::vector<std::string> texts(const Args& a, int i, const char* name) {
  lua_State* L = a.L();
  if (!lua_istable(L, i)) a.fail(i, name, "a list of texts");
  std::vector<std::string> out;
  // The walk ends at the first nil, so {"a", nil, "c"} gives just "a" and an empty table gives an
  // empty list.
  for (int k = 1;; ++k) {
    lua_rawgeti(L, i, k);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      return out;
    }
    // lua_isstring would also accept numbers; this test refuses {"a", 5}.
    if (lua_type(L, -1) != LUA_TSTRING) {
      lua_pop(L, 1);
      a.failValue(i, name, "a list of texts");
    }
    // Copied before the pop, since Lua may free the string once it is off the stack.
    out.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
}

int AddOptions(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Dropdown* self = a.Self<Dropdown>(kDropdownClass);
    // The whole list is read before addOptions runs, so a bad entry leaves the options as they
    // were.
    self->addOptions(texts(a, 2, "options"));
    return 0;
  });
}

int CaptionText(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<engine::Component*>(Args(L).Self<Dropdown>(kDropdownClass)->captionText()));
    return 1;
  });
}

int ListObject(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<Dropdown>(kDropdownClass)->list());
    return 1;
  });
}

}  // namespace

void RegisterDropdown(lua_State* L) {
  ClassBuilder b(L, kDropdownClass);
  WidgetStatics<Dropdown, kDropdownClass>::Register(b);
  b.Property("value", M<&Dropdown::value>, M<&Dropdown::setValue>)
      .Property("options", Options)
      .Property("captionText", CaptionText)
      .Property("isExpanded", M<&Dropdown::isExpanded>)
      .Property("list", ListObject)
      .Method("AddOptions", AddOptions)
      .Method("ClearOptions", M<&Dropdown::clearOptions>)
      .Method("SetValueWithoutNotify", M<&Dropdown::setValueWithoutNotify>)
      .Method("Show", M<&Dropdown::show>)
      .Method("Hide", M<&Dropdown::hide>)
      .Method("AddOnValueChanged", ValueChanged::Add)
      .Method("RemoveOnValueChanged", ValueChanged::Remove)
      .Method("ClearOnValueChanged", ValueChanged::Clear);
}

}  // namespace bingo::host::lua
