#pragma once

struct lua_State;

namespace bingo::ui::lua {

// Adds the UI kit's script-facing classes (GameGlobleExtansion, LoadPanel, DialogPanel) to the
// script states, this one and every later one.
void InstallOverlayScriptApi();

void RegisterGameGlobleExtansionClass(lua_State* L);
void RegisterLoadPanel(lua_State* L);
void RegisterDialogPanel(lua_State* L);

}  // namespace bingo::ui::lua
