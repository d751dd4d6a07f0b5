#pragma once

#include "host/lua/lua_binding.h"

// The bound classes that more than one binding file refers to.
namespace bingo::host::lua {

extern const BoundClass kBaseClass;
extern const BoundClass kManagerClass;
extern const BoundClass kViewClass;
extern const BoundClass kLuaManagerClass;
extern const BoundClass kGameManagerClass;
extern const BoundClass kTimerManagerClass;
extern const BoundClass kTimerInfoClass;
extern const BoundClass kPanelManagerClass;
extern const BoundClass kSoundManagerClass;
extern const BoundClass kResourceManagerClass;

// The world the scripts act on; a binding error when there is none.
engine::World& CurrentWorld(const Args& a);

}  // namespace bingo::host::lua
