#pragma once

struct lua_State;

namespace bingo::host::lua {

// Registers every exposed class with a fresh state, parents before their children, then the
// classes of the layers above the host (added with AddScriptApi).
void RegisterScriptApi(lua_State* L);
// A layer above the host (the backend clients) adds its classes: to every state made from now
// on, and to the live one when there is one. Adding the same function again changes nothing.
void AddScriptApi(void (*registrar)(lua_State*));

void RegisterSceneObject(lua_State* L);
void RegisterComponent(lua_State* L);
void RegisterTime(lua_State* L);
void RegisterApplication(lua_State* L);
void RegisterScreen(lua_State* L);
void RegisterPreferences(lua_State* L);
void RegisterFramework(lua_State* L);  // Base, Manager, View
void RegisterLuaManager(lua_State* L);
void RegisterGameManager(lua_State* L);
void RegisterTimerManager(lua_State* L);
void RegisterTimerInfo(lua_State* L);
void RegisterPanelManager(lua_State* L);
void RegisterSoundManager(lua_State* L);
void RegisterResourceManager(lua_State* L);
void RegisterUtil(lua_State* L);
void RegisterLuaHelper(lua_State* L);
void RegisterAppConst(lua_State* L);
void RegisterScriptTask(lua_State* L);
void RegisterGameData(lua_State* L);
void RegisterConstantsTool(lua_State* L);
void RegisterGameTool(lua_State* L);
void RegisterNumberTool(lua_State* L);
void RegisterQString(lua_State* L);
void RegisterTimeTool(lua_State* L);
// The screen model.
void RegisterRectTransform(lua_State* L);
void RegisterCanvas(lua_State* L);
void RegisterGraphic(lua_State* L);  // Text, Image and RawImage after it
void RegisterText(lua_State* L);
void RegisterImage(lua_State* L);
void RegisterRawImage(lua_State* L);
void RegisterSelectable(lua_State* L);  // Button, Toggle, InputField and Dropdown after it
void RegisterButton(lua_State* L);
void RegisterToggleGroup(lua_State* L);
void RegisterToggle(lua_State* L);
void RegisterInputField(lua_State* L);
void RegisterDropdown(lua_State* L);
void RegisterScrollView(lua_State* L);
void RegisterListView(lua_State* L);   // ListViewItem and ListView
void RegisterTableView(lua_State* L);  // TableViewCell and TableView
void RegisterCanvasGroup(lua_State* L);
void RegisterPointerTrigger(lua_State* L);
void RegisterPointerInput(lua_State* L);
void RegisterScreenDescription(lua_State* L);
void RegisterImageLoadManager(lua_State* L);
void RegisterAnimator(lua_State* L);
void RegisterSkeletonAnimation(lua_State* L);
void RegisterSpriteManager(lua_State* L);

}  // namespace bingo::host::lua

#include <functional>

#include "host/lua_function.h"

namespace bingo::engine {
class SceneObject;
}

namespace bingo::host::lua {

// How GameTool.AddEventTrigger gives an object a pointer-event trigger that calls `func` with
// the event data for events of kind `type`; the screen model provides it. Without one the call
// is refused with an error naming what is missing.
using EventTriggerBinder = std::function<void(engine::SceneObject& go, int type, LuaFunction func)>;
void SetEventTriggerBinder(EventTriggerBinder binder);

}  // namespace bingo::host::lua
