#include "host/lua/bindings.h"

#include <lua.hpp>

namespace bingo::host::lua {

void RegisterScriptApi(lua_State* L) {
  using Register = void (*)(lua_State*);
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
      RegisterCanvasGroup,
      RegisterPointerTrigger,
      RegisterPointerInput,
      RegisterScreenDescription,
  };
  for (Register r : kAll) {
    r(L);
    lua_settop(L, 0);
  }
}

}  // namespace bingo::host::lua
