/*
 * Lets scripts read and set the frame rate in the world's settings and ask that world to quit. No
 * world is kept here: each function looks it up through CurrentWorld when called.
 */
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"

namespace bingo::host::lua {

namespace {

const BoundClass kApplicationClass{"Application"};

int TargetFrameRate(lua_State* L) {
  return Protect(L, [L] {
    Push(L, CurrentWorld(Args(L)).settings().targetFrameRate);
    return 1;
  });
}

int SetTargetFrameRate(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The value is argument 1, as a static setter has no self before it. The right side is
    // evaluated first, so a bad value is reported before the world is looked up.
    CurrentWorld(a).settings().targetFrameRate = a.Int(1, "targetFrameRate");
    return 0;
  });
}

int Quit(lua_State* L) {
  return Protect(L, [L] {
    CurrentWorld(Args(L)).requestQuit();
    return 0;
  });
}

}  // namespace

void RegisterApplication(lua_State* L) {
  ClassBuilder(L, kApplicationClass)
      .StaticProperty("targetFrameRate", TargetFrameRate, SetTargetFrameRate)
      .Static("Quit", Quit)
      .Constant("platform", "Linux");
}

}  // namespace bingo::host::lua
