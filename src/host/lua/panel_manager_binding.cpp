#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/panel_manager.h"

namespace bingo::host::lua {

const BoundClass kPanelManagerClass{"PanelManager", &kManagerClass};

// The panel operations come with the panels; the class is known to the scripts already.
void RegisterPanelManager(lua_State* L) {
  RegisterComponentClass(typeid(PanelManager), kPanelManagerClass);
  ClassBuilder builder(L, kPanelManagerClass);
}

}  // namespace bingo::host::lua
