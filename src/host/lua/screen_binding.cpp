/*
 * Publishes the display size, the top safe area and the sleep timeout as static properties of a
 * script class. The display values come from static engine functions and work without a scene,
 * while sleepTimeout lives in the current world's settings and raises an error when there is none.
 */
#include "engine/ui/canvas.h"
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
    // A static property has no object in slot 1, so the assigned value is there.
    CurrentWorld(a).settings().sleepTimeout = a.Int(1, "sleepTimeout");
    return 0;
  });
}

// The display in pixels, as the screens are fitted to it.
int Width(lua_State* L) {
  // Reads no arguments and throws no BindingError, so it runs without Protect.
  Push(L, engine::ui::Screen::size().x);
  return 1;
}

int Height(lua_State* L) {
  Push(L, engine::ui::Screen::size().y);
  return 1;
}

int SafeAreaTop(lua_State* L) {
  Push(L, engine::ui::Screen::safeAreaTop());
  return 1;
}

}  // namespace

void RegisterScreen(lua_State* L) {
  ClassBuilder(L, kScreenClass)
      .StaticProperty("sleepTimeout", SleepTimeout, SetSleepTimeout)
      .StaticProperty("width", Width)
      .StaticProperty("height", Height)
      .StaticProperty("safeAreaTop", SafeAreaTop)
      .Constant("NeverSleep", static_cast<double>(engine::AppSettings::kNeverSleep))
      .Constant("SystemSetting", static_cast<double>(engine::AppSettings::kSystemSleep));
}

}  // namespace bingo::host::lua
