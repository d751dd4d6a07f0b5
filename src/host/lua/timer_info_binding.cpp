/*
 * Lets a script table take part in the host's timer. New wraps the table in a closure, the closure
 * in a ScriptTimerTarget and that in a TimerInfo owned jointly with the Lua handle. On each run
 * the target calls the closure, which calls the table's TimerUpdate. Scripts steer the entry
 * through the stop and delete flags.
 */
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/timer_manager.h"

namespace bingo::host::lua {

const BoundClass kTimerInfoClass{"TimerInfo"};

namespace {

const BoundClass& C = kTimerInfoClass;

// A script table joining the timer: its TimerUpdate method is called on each run.
class ScriptTimerTarget final : public ITimerBehaviour {
 public:
  explicit ScriptTimerTarget(LuaFunction update) : update_(std::move(update)) {}
  void TimerUpdate() override { update_.Call(); }

 private:
  LuaFunction update_;
};

// Upvalue 1 is the target table. The stack goes from target, function to function, target after
// the insert, so the call passes the table as self. TimerUpdate is looked up on every run, so a
// script may replace it later.
int callTimerUpdate(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_getfield(L, -1, "TimerUpdate");
  if (!lua_isfunction(L, -1)) return luaL_error(L, "TimerInfo: the target has no TimerUpdate function");
  lua_insert(L, -2);
  lua_call(L, 1, 0);
  return 0;
}

int New(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string className(a.Text(1, "className"));
    // Only the table is checked here; a missing TimerUpdate shows up when the timer first runs.
    if (!lua_istable(L, 2)) a.fail(2, "target", "table with a TimerUpdate function");
    lua_pushvalue(L, 2);
    // The closure takes the pushed copy as its upvalue, which keeps the table alive as long as the
    // closure is referenced. FromStack then holds the closure, so it can be popped.
    lua_pushcclosure(L, callTimerUpdate, 1);
    LuaFunction update = LuaFunction::FromStack(L, -1);
    lua_pop(L, 1);
    auto info =
        std::make_shared<TimerInfo>(std::move(className), std::make_shared<ScriptTimerTarget>(update));
    PushOwned(L, C, info);
    return 1;
  });
}

// F receives the TimerInfo by reference and returns the field to push.
template <class F>
int read(lua_State* L, F field) {
  return Protect(L, [L, field] {
    Args a(L);
    Push(L, field(*a.Self<TimerInfo>(C)));
    return 1;
  });
}

int Tick(lua_State* L) {
  return read(L, [](const TimerInfo& i) { return i.tick; });
}
int Stop(lua_State* L) {
  return read(L, [](const TimerInfo& i) { return i.stop; });
}
int Delete(lua_State* L) {
  return read(L, [](const TimerInfo& i) { return i.delete_; });
}
int ClassName(lua_State* L) {
  return read(L, [](const TimerInfo& i) { return i.className; });
}

int SetStop(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Only sets the flag; this binding does not remove or pause anything itself.
    a.Self<TimerInfo>(C)->stop = a.Bool(2, "stop");
    return 0;
  });
}

int SetDelete(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<TimerInfo>(C)->delete_ = a.Bool(2, "delete");
    return 0;
  });
}

}  // namespace

void RegisterTimerInfo(lua_State* L) {
  ClassBuilder(L, C)
      .Static("New", New)
      .Property("tick", Tick)
      .Property("stop", Stop, SetStop)
      .Property("delete", Delete, SetDelete)
      .Property("className", ClassName);
}

}  // namespace bingo::host::lua
