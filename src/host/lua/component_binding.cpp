/*
 * Binds what components have in common: their object, the enabled switch, the combined active
 * state and destruction. Widget and framework classes name kComponentClass as their parent. The
 * properties take the component from Self, while Destroy is static and takes it as an ordinary
 * argument.
 */
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"

namespace bingo::host::lua {

namespace {

// A reference, not a copy, so this file registers the same class object that the child classes
// point to.
const BoundClass& C = kComponentClass;

int Object(lua_State* L) {
  return Protect(L, [L] {
    Push(L, &Args(L).Self<engine::Component>(C)->object());
    return 1;
  });
}

int Enabled(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<engine::Component>(C)->enabled());
    return 1;
  });
}

int SetEnabled(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<engine::Component>(C)->setEnabled(a.Bool(2, "enabled"));
    return 0;
  });
}

int ActiveAndEnabled(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<engine::Component>(C)->activeAndEnabled());
    return 1;
  });
}

int Destroy(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::Component* c = a.Instance<engine::Component>(1, C, "component");
    // The component's own world destroys it, so CurrentWorld is not needed.
    c->world().destroy(c);
    return 0;
  });
}

}  // namespace

void RegisterComponent(lua_State* L) {
  ClassBuilder(L, C)
      .Static("Destroy", Destroy)
      .Property("object", Object)
      .Property("enabled", Enabled, SetEnabled)
      .Property("activeAndEnabled", ActiveAndEnabled);
}

}  // namespace bingo::host::lua
