#pragma once

#include "host/lua/lua_binding.h"

namespace bingo::ui::lua {

// The UI kit's classes that other binding files of the kit derive from.
extern const host::lua::BoundClass kLoopListMgrBaseClass;

}  // namespace bingo::ui::lua
