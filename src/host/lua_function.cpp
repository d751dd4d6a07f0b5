/*
 * Keeps Lua functions reachable from C++ through registry references and calls them later in
 * protected mode. A shared Ref owns one registry slot together with the state's liveness token,
 * and that token is tested before the state is touched, which makes a function that outlives its
 * state do nothing.
 */
#include "host/lua_function.h"

#include <lua.hpp>

#include "host/lua/lua_binding.h"
#include "host/lua_state.h"

namespace bingo::host {

struct LuaFunction::Ref {
  LuaState* state;
  // Shared ownership lets the flag be read even after the LuaState object is gone.
  std::shared_ptr<const bool> alive;
  int ref;

  Ref(LuaState* s, int r) : state(s), alive(s->aliveToken()), ref(r) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    // A closed state has taken its registry with it, so there is no slot left to release.
    if (*alive) luaL_unref(state->L(), LUA_REGISTRYINDEX, ref);
  }
};

LuaFunction LuaFunction::FromStack(lua_State* L, int index) {
  LuaFunction f;
  if (!lua_isfunction(L, index)) return f;
  LuaState* state = LuaState::Of(L);
  if (!state) return f;
  // luaL_ref pops what it stores, so a copy is pushed and the caller's stack stays unchanged.
  lua_pushvalue(L, index);
  f.ref_ = std::make_shared<Ref>(state, luaL_ref(L, LUA_REGISTRYINDEX));
  return f;
}

bool LuaFunction::valid() const {
  return ref_ && *ref_->alive;
}

bool LuaFunction::Push(lua_State* L) const {
  if (!valid()) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
  return true;
}

ScriptResults LuaFunction::Call(std::span<const ScriptValue> args) const {
  if (!valid()) return {};
  lua_State* L = ref_->state->L();
  int base = lua_gettop(L);
  Push(L);
  for (const ScriptValue& a : args) lua::Push(L, a);
  if (!ref_->state->PCall(static_cast<int>(args.size()), LUA_MULTRET)) return {};
  ScriptResults results;
  // Results start just above the old top: with base 3, two results lie in slots 4 and 5.
  for (int i = base + 1; i <= lua_gettop(L); ++i) results.push_back(lua::ToValue(L, i));
  lua_settop(L, base);
  return results;
}

void LuaFunction::CallPushing(const std::function<int(lua_State*)>& push) const {
  if (!valid()) return;
  lua_State* L = ref_->state->L();
  int base = lua_gettop(L);
  Push(L);
  int nargs = push(L);
  ref_->state->PCall(nargs, 0);
  lua_settop(L, base);
}

}  // namespace bingo::host
