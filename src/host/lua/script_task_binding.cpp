// ScriptTask: the scripts' tasks that wait across frames.
//   local id = ScriptTask.Start(function(a) ScriptTask.Wait(0.5) ... ScriptTask.NextFrame() end, 1)
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"
#include "host/lua_state.h"
#include "host/script_tasks.h"

namespace bingo::host::lua {

namespace {

// All entries are static functions: a task is known to scripts by its number, not by an object
// handle.
const BoundClass kScriptTaskClass{"ScriptTask"};

// Finds the task list through the Lua state that made the call, so each state works with its own
// tasks. It throws when there is none, and must therefore be called inside Protect.
ScriptTasks& tasksOf(const Args& a) {
  LuaState* state = LuaState::Of(a.L());
  if (!state || !state->Tasks())
    throw BindingError(std::string(a.function()) + ": no script tasks in this state");
  return *state->Tasks();
}

int Start(lua_State* L) {
  int id = 0;
  int status = Protect(L, [L, &id] {
    Args a(L);
    if (!lua_isfunction(L, 1)) a.fail(1, "func", "function");
    // The task list receives the whole stack with the function at index 1, so further arguments of
    // Start are still in place behind it.
    id = tasksOf(a).Start(L, 1);
    return 0;
  });
  (void)status;
  // The id leaves the lambda by reference and is pushed here, which is why the lambda itself
  // reports no results.
  lua_pushnumber(L, id);
  return 1;
}

// Records the wait inside Protect, then yields outside it.
template <class Body>
int waitWith(lua_State* L, Body body) {
  // lua_yield has to be the return expression of the C function itself, so it cannot sit in the
  // lambda. The wait is recorded first because nothing here runs after the yield. SetWait
  // answering false means the caller is not a task, and the error is raised before any yield.
  Protect(L, [L, &body] {
    Args a(L);
    if (!body(a, tasksOf(a))) throw BindingError(std::string(a.function()) + ": not inside a script task");
    return 0;
  });
  return lua_yield(L, 0);
}

int Wait(lua_State* L) {
  return waitWith(L, [L](const Args& a, ScriptTasks& t) {
    // Lua's double is narrowed to float, so very long waits lose fine precision.
    return t.SetWait(L, ScriptTasks::Wait::ScaledSeconds, static_cast<float>(a.Number(1, "seconds")));
  });
}

int WaitUnscaled(lua_State* L) {
  return waitWith(L, [L](const Args& a, ScriptTasks& t) {
    return t.SetWait(L, ScriptTasks::Wait::UnscaledSeconds, static_cast<float>(a.Number(1, "seconds")));
  });
}

int NextFrame(lua_State* L) {
  // This kind of wait has no duration, so zero is passed.
  return waitWith(
      L, [L](const Args&, ScriptTasks& t) { return t.SetWait(L, ScriptTasks::Wait::NextFrame, 0.0f); });
}

int WaitUntil(lua_State* L) {
  return waitWith(L, [L](const Args& a, ScriptTasks& t) {
    // The condition travels as a LuaFunction, which lets it be called after this stack frame has
    // been left.
    return t.SetWait(L, ScriptTasks::Wait::Until, 0.0f, a.Function(1, "condition"));
  });
}

int Stop(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Expects the number that Start returned.
    tasksOf(a).Stop(a.Int(1, "id"));
    return 0;
  });
}

int Running(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, tasksOf(a).Running(a.Int(1, "id")));
    return 1;
  });
}

}  // namespace

void RegisterScriptTask(lua_State* L) {
  ClassBuilder(L, kScriptTaskClass)
      .Static("Start", Start)
      .Static("Wait", Wait)
      .Static("WaitUnscaled", WaitUnscaled)
      .Static("NextFrame", NextFrame)
      .Static("WaitUntil", WaitUntil)
      .Static("Stop", Stop)
      .Static("Running", Running);
}

}  // namespace bingo::host::lua
