#include "host/lua/bindings.h"

#include <lua.hpp>

#include <algorithm>
#include <vector>

#include "host/lua_manager.h"

namespace bingo::host::lua {

namespace {

using Register = void (*)(lua_State*);

// Built at first use, so it is ready whatever order the statics of different files are initialised
// in.
std::vector<Register>& addedRegistrars() {
  static std::vector<Register> registrars;
  return registrars;
}

}  // namespace

void AddScriptApi(Register registrar) {
  auto& all = addedRegistrars();
  // Duplicates are found by function address, and a repeat also skips the run on the live state.
  if (std::find(all.begin(), all.end(), registrar) != all.end()) return;
  all.push_back(registrar);
  if (LuaManager* manager = LuaManager::instance; manager && manager->GetLuaState()) {
    lua_State* L = manager->GetLuaState()->L();
    // The live state may hold values of a call in progress, so the old height is restored instead
    // of clearing the stack.
    int top = lua_gettop(L);
    registrar(L);
    lua_settop(L, top);
  }
}

void RegisterScriptApi(lua_State* L) {
  static constexpr Register kAll[] = {
      RegisterSceneObject,
      RegisterComponent,
      RegisterTime,
      RegisterApplication,
      RegisterScreen,
      RegisterPreferences,
      RegisterFramework,
      RegisterLuaManager,
      RegisterGameManager,
      RegisterTimerManager,
      RegisterTimerInfo,
      RegisterPanelManager,
      RegisterSoundManager,
      RegisterResourceManager,
      RegisterUtil,
      RegisterLuaHelper,
      RegisterAppConst,
      RegisterScriptTask,
      RegisterGameData,
      RegisterConstantsTool,
      RegisterGameTool,
      RegisterNumberTool,
      RegisterQString,
      RegisterTimeTool,
      RegisterRectTransform,
      RegisterCanvas,
      RegisterGraphic,
      RegisterText,
      RegisterImage,
      RegisterRawImage,
      RegisterSelectable,
      RegisterButton,
      RegisterToggleGroup,
      RegisterToggle,
      RegisterInputField,
      RegisterDropdown,
      RegisterScrollView,
      RegisterListView,
      RegisterTableView,
      RegisterCanvasGroup,
      RegisterPointerTrigger,
      RegisterPointerInput,
      RegisterScreenDescription,
      RegisterImageLoadManager,
      RegisterAnimator,
      RegisterSkeletonAnimation,
      RegisterSpriteManager,
  };
  for (Register r : kAll) {
    r(L);
    lua_settop(L, 0);
  }
  for (Register r : addedRegistrars()) {
    r(L);
    lua_settop(L, 0);
  }
}

}  // namespace bingo::host::lua
