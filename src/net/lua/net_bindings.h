#pragma once

struct lua_State;

namespace bingo::host::lua {
struct BoundClass;
}

namespace bingo::net::lua {

// Adds the script-facing backend classes (APIRequest, HttpAPIManager) to the script states.
void InstallScriptApi();

extern const host::lua::BoundClass kAPIRequestClass;

void RegisterAPIRequest(lua_State* L);
void RegisterHttpAPIManager(lua_State* L);

}  // namespace bingo::net::lua
