/*
 * Gives scripts the LuaHelper table, whose entries are static functions and take no self. The
 * manager getters all run through pushManager, which calls the matching C++ getter and pushes the
 * result as a component. The two callback entries share withCallback, which reads a text and a
 * function and passes both to the C++ function chosen at compile time.
 */
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua_helper.h"
#include "host/panel_manager.h"
#include "host/resource_manager.h"
#include "host/sound_manager.h"

namespace bingo::host::lua {

namespace {

const BoundClass kLuaHelperClass{"LuaHelper"};

// The class table of an exposed class by name; nil for names the scripts do not know.
int GetType(lua_State* L) {
  return Protect(L, [L] {
    std::string name(Args(L).Text(1, "classname"));
    // Only the part after the last dot is looked up, so "Game.UI.Panel" finds the global Panel,
    // while a name without dots is used whole.
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(0, dot + 1);
    lua_getglobal(L, name.c_str());
    // A global that exists but is no table, such as the function print, also answers nil.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
    }
    return 1;
  });
}

template <class F>
int pushManager(lua_State* L, F get) {
  return Protect(L, [L, get] {
    Push(L, static_cast<engine::Component*>(get()));
    return 1;
  });
}

int GetPanelManager(lua_State* L) {
  return pushManager(L, LuaHelper::GetPanelManager);
}
int GetResManager(lua_State* L) {
  return pushManager(L, LuaHelper::GetResManager);
}
int GetSoundManager(lua_State* L) {
  return pushManager(L, LuaHelper::GetSoundManager);
}
int GetHttpApiManager(lua_State* L) {
  return pushManager(L, LuaHelper::GetHttpApiManager);
}
int GetiOSLocationManager(lua_State* L) {
  return pushManager(L, LuaHelper::GetiOSLocationManager);
}

template <void (*Call)(std::string_view, const LuaFunction&)>
int withCallback(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string data(a.Text(1, "data"));
    // The function may be left out; Call still runs then and receives an empty LuaFunction.
    LuaFunction func = a.Function(2, "func", true);
    Call(data, func);
    return 0;
  });
}

}  // namespace

void RegisterLuaHelper(lua_State* L) {
  ClassBuilder(L, kLuaHelperClass)
      .Static("GetType", GetType)
      .Static("GetPanelManager", GetPanelManager)
      .Static("GetResManager", GetResManager)
      .Static("GetSoundManager", GetSoundManager)
      .Static("GetHttpApiManager", GetHttpApiManager)
      .Static("GetiOSLocationManager", GetiOSLocationManager)
      .Static("OnCallLuaFunc", withCallback<&LuaHelper::OnCallLuaFunc>)
      .Static("OnJsonCallFunc", withCallback<&LuaHelper::OnJsonCallFunc>);
}

}  // namespace bingo::host::lua
