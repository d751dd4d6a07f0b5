#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"

namespace bingo::host::lua {

namespace {

const BoundClass kScreenClass{"Screen"};

int SleepTimeout(lua_State* L) {
  return Protect(L, [L] {
    Push(L, CurrentWorld(Args(L)).settings().sleepTimeout);
    return 1;
  });
}

int SetSleepTimeout(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    CurrentWorld(a).settings().sleepTimeout = a.Int(1, "sleepTimeout");
    return 0;
  });
}

}  // namespace

void RegisterScreen(lua_State* L) {
  ClassBuilder(L, kScreenClass)
      .StaticProperty("sleepTimeout", SleepTimeout, SetSleepTimeout)
      .Constant("NeverSleep", static_cast<double>(engine::AppSettings::kNeverSleep))
      .Constant("SystemSetting", static_cast<double>(engine::AppSettings::kSystemSleep));
}

}  // namespace bingo::host::lua
