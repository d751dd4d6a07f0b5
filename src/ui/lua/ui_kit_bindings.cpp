#include "ui/lua/ui_kit_bindings.h"

#include "host/lua/bindings.h"

namespace bingo::ui::lua {

void InstallScriptApi() {
  // The base before the classes that derive from it.
  host::lua::AddScriptApi(RegisterLoopListMgrBase);
  host::lua::AddScriptApi(RegisterShopLoopList);
  host::lua::AddScriptApi(RegisterTableCells);
  host::lua::AddScriptApi(RegisterUIBalance);
}

}  // namespace bingo::ui::lua
