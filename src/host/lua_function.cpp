/*
 * Implements the counted handle to a Lua function: taking it from the stack, pushing it back and
 * calling it in protected mode. Both call forms check validity first, record the stack height, and
 * restore it after converting the results.
 */
#include "host/lua_function.h"

#include <lua.hpp>

#include "host/lua/lua_binding.h"
#include "host/lua_state.h"

namespace bingo::host {

LuaFunction LuaFunction::FromStack(lua_State* L, int index) {
  LuaFunction f;
  if (!lua_isfunction(L, index)) return f;
  f.ref_ = LuaRegistryRef::FromStack(L, index);
  return f;
}

bool LuaFunction::valid() const {
  return ref_ && ref_->alive();
}

bool LuaFunction::Push(lua_State* L) const {
  return valid() && ref_->Push(L);
}

ScriptResults LuaFunction::Call(std::span<const ScriptValue> args) const {
  if (!valid()) return {};
  lua_State* L = ref_->state().L();
  int base = lua_gettop(L);
  Push(L);
  for (const ScriptValue& a : args) lua::Push(L, a);
  if (!ref_->state().PCall(static_cast<int>(args.size()), LUA_MULTRET)) return {};
  ScriptResults results;
  // PCall replaces the function and its arguments with the results, so these start at base + 1:
  // with base 2 and two results, slots 3 and 4 are read.
  for (int i = base + 1; i <= lua_gettop(L); ++i) results.push_back(lua::ToValue(L, i));
  lua_settop(L, base);
  return results;
}

ScriptResults LuaFunction::CallPushing(const std::function<int(lua_State*)>& push) const {
  if (!valid()) return {};
  lua_State* L = ref_->state().L();
  int base = lua_gettop(L);
  Push(L);
  int nargs = push(L);
  if (!ref_->state().PCall(nargs, LUA_MULTRET)) return {};
  ScriptResults results;
  for (int i = base + 1; i <= lua_gettop(L); ++i) results.push_back(lua::ToValue(L, i));
  lua_settop(L, base);
  return results;
}

}  // namespace bingo::host
