#include "host/lua/ui_binding.h"
#include "ui/loop_list_mgr_base.h"
#include "ui/lua/ui_kit_bindings.h"
#include "ui/lua/ui_kit_classes.h"

namespace bingo::ui::lua {

using namespace host::lua;

const BoundClass kLoopListMgrBaseClass{"LoopListMgrBase", &kComponentClass};

namespace {
using IndexChange = ListenerMethods<LoopListMgrBase, kLoopListMgrBaseClass, &LoopListMgrBase::onIndexChange>;
}

void RegisterLoopListMgrBase(lua_State* L) {
  ClassBuilder b(L, kLoopListMgrBaseClass);
  WidgetStatics<LoopListMgrBase, kLoopListMgrBaseClass>::Register(b);
  b.Method("AddOnIndexChange", IndexChange::Add)
      .Method("RemoveOnIndexChange", IndexChange::Remove)
      .Method("ClearOnIndexChange", IndexChange::Clear);
}

}  // namespace bingo::ui::lua
