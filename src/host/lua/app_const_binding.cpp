/*
 * Hands the application's constants to Lua under the class name AppConst. The constants are passed
 * over once, at registration, while the bundle mode is a function and so is asked for anew at each
 * call.
 */
#include <lua.hpp>

#include "host/app_const.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

const BoundClass kAppConstClass{"AppConst"};

int GetLuaBundleMode(lua_State* L) {
  // Reads no arguments, so extra ones from the script have no effect.
  lua_pushboolean(L, AppConst::GetLuaBundleMode());
  return 1;
}

}  // namespace

void RegisterAppConst(lua_State* L) {
  ClassBuilder(L, kAppConstClass)
      .Static("GetLuaBundleMode", GetLuaBundleMode)
      .Constant("LuaPath", AppConst::LuaPath)
      .Constant("ExtName", AppConst::ExtName)
      .Constant("AppName", AppConst::AppName)
      .Constant("AppPrefix", AppConst::AppPrefix)
      .Constant("AssetPath", AppConst::AssetPath)
      .Constant("TimerInterval", AppConst::TimerInterval)
      .Constant("GameFrameRate", AppConst::GameFrameRate);
}

}  // namespace bingo::host::lua
