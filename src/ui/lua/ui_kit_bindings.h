#pragma once

struct lua_State;

namespace bingo::ui::lua {

// Adds the UI kit's classes for the scripts (LoopListMgrBase, ShopLoopList, the table cells,
// UIBalance) to every script state. Safe to call more than once.
void InstallScriptApi();

void RegisterLoopListMgrBase(lua_State* L);
void RegisterShopLoopList(lua_State* L);
void RegisterTableCells(lua_State* L);
void RegisterUIBalance(lua_State* L);

}  // namespace bingo::ui::lua
