/*
 * Keeps script values reachable from compiled code by storing them in the Lua registry, with a
 * flag shared with the state telling pushes and releases whether it is still open.
 */
#include "host/lua_registry_ref.h"

#include <lua.hpp>

#include "host/lua_state.h"

namespace bingo::host {

std::shared_ptr<LuaRegistryRef> LuaRegistryRef::FromStack(lua_State* L, int index) {
  LuaState* state = LuaState::Of(L);
  if (!state) return nullptr;
  // luaL_ref pops the value it stores, so a copy is pushed first and the caller's stack keeps its
  // height.
  lua_pushvalue(L, index);
  return std::make_shared<LuaRegistryRef>(state, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaRegistryRef::LuaRegistryRef(LuaState* state, int ref)
    : state_(state), alive_(state->aliveToken()), ref_(ref) {}

LuaRegistryRef::~LuaRegistryRef() {
  if (*alive_) luaL_unref(state_->L(), LUA_REGISTRYINDEX, ref_);
}

bool LuaRegistryRef::Push(lua_State* L) const {
  if (!*alive_) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  return true;
}

LuaTableRef LuaTableRef::FromStack(lua_State* L, int index) {
  LuaTableRef t;
  if (lua_istable(L, index)) t.ref_ = LuaRegistryRef::FromStack(L, index);
  return t;
}

void LuaTableRef::Push(lua_State* L) const {
  if (!ref_ || !ref_->Push(L)) lua_pushnil(L);
}

}  // namespace bingo::host
