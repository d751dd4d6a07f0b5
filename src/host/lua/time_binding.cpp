/*
 * Offers the frame clock to scripts as static properties, so Time.deltaTime reads the value of the
 * current world at that moment. Each getter passes a small lambda to read, which does the lookup
 * and the push. Without a current world these accesses raise an error.
 */
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"

namespace bingo::host::lua {

namespace {

const BoundClass kTimeClass{"Time"};

// F picks one value from the FrameTime, and its return type decides which Push is used. The lookup
// stays inside Protect because CurrentWorld throws when there is no scene.
template <class F>
int read(lua_State* L, F field) {
  return Protect(L, [L, field] {
    Push(L, field(CurrentWorld(Args(L)).time()));
    return 1;
  });
}

int DeltaTime(lua_State* L) {
  return read(L, [](const engine::FrameTime& t) { return t.deltaTime(); });
}
int UnscaledDeltaTime(lua_State* L) {
  return read(L, [](const engine::FrameTime& t) { return t.unscaledDeltaTime(); });
}
int TimeNow(lua_State* L) {
  return read(L, [](const engine::FrameTime& t) { return t.time(); });
}
int UnscaledTime(lua_State* L) {
  return read(L, [](const engine::FrameTime& t) { return t.unscaledTime(); });
}
int FrameCount(lua_State* L) {
  // The frame counter is converted to double, since Lua numbers carry it exactly up to 2^53.
  return read(L, [](const engine::FrameTime& t) { return static_cast<double>(t.frameCount()); });
}
int Realtime(lua_State* L) {
  return read(L, [](const engine::FrameTime& t) { return t.realtimeSinceStartup(); });
}
int TimeScale(lua_State* L) {
  return read(L, [](const engine::FrameTime& t) { return t.timeScale(); });
}
int SetTimeScale(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The value is in slot 1, as static properties have no object. It is narrowed to float and
    // changes the clock of the current world only.
    CurrentWorld(a).time().setTimeScale(static_cast<float>(a.Number(1, "timeScale")));
    return 0;
  });
}

}  // namespace

void RegisterTime(lua_State* L) {
  // Only timeScale can be assigned. fixedDeltaTime is a constant stored once at registration, so
  // it can be read without a scene.
  ClassBuilder(L, kTimeClass)
      .StaticProperty("deltaTime", DeltaTime)
      .StaticProperty("unscaledDeltaTime", UnscaledDeltaTime)
      .StaticProperty("time", TimeNow)
      .StaticProperty("unscaledTime", UnscaledTime)
      .StaticProperty("frameCount", FrameCount)
      .StaticProperty("realtimeSinceStartup", Realtime)
      .StaticProperty("timeScale", TimeScale, SetTimeScale)
      .Constant("fixedDeltaTime", static_cast<double>(engine::FrameTime::kFixedDeltaTime));
}

}  // namespace bingo::host::lua
