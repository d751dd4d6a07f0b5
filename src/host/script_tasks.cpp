/*
 * Runs Lua coroutines as tasks that wait for a frame, a time or a condition. Start pins a new
 * coroutine in the registry and runs it at once up to its first yield; SetWait, called from inside
 * it, says what that yield waits for, and Pump resumes it in a later frame. Both run it through
 * resume(), which releases a task that has ended, failed or been stopped. Script code can start or
 * stop tasks while it runs, so entries are looked up again by id after it returns.
 */
#include "host/script_tasks.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "host/lua_state.h"

namespace bingo::host {

namespace {

// Waits count in frames of the world, so a task started or resumed earlier in a frame is not
// resumed again by that frame's pump.
std::uint64_t currentFrame() {
  engine::World* w = engine::World::current();
  // Without a world the frame is 0, and Pump's yieldedInFrame test then holds back all tasks.
  return w ? w->time().frameCount() : 0;
}

// A coroutine that can be resumed: yielded, or made and not started yet. A script may have
// resumed a task's coroutine to its end itself.
bool suspended(lua_State* thread) {
  if (lua_status(thread) == LUA_YIELD) return true;
  lua_Debug frame;
  // Status 0 also covers a running and a finished coroutine. A running one has an active call at
  // level 0; a finished one has an empty stack, while one not started still holds its function.
  return lua_status(thread) == 0 && lua_getstack(thread, 0, &frame) == 0 && lua_gettop(thread) > 0;
}

}  // namespace

ScriptTasks::ScriptTasks(LuaState& state) : state_(state), alive_(state.aliveToken()) {
  lua_State* L = state.L();
  lua_getglobal(L, "coroutine");
  lua_getfield(L, -1, "resume");
  // Keeping the function itself means a script that later replaces coroutine.resume does not
  // change how tasks run. luaL_ref pops it, leaving only the table to pop.
  resumeRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
}

ScriptTasks::~ScriptTasks() {
  std::vector<int> ids;
  // The ids are copied first because release erases from the map being walked.
  for (const auto& [id, t] : tasks_) ids.push_back(id);
  for (int id : ids) release(id);
}

int ScriptTasks::Start(lua_State* L, int function) {
  // The index must be absolute, with the arguments above it: function at 2 and top at 5 means 3
  // arguments.
  int nargs = lua_gettop(L) - function;
  lua_State* thread = lua_newthread(L);
  // The registry reference keeps the coroutine from being collected while it waits; it also pops
  // the thread, so the indexes below still hold.
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, function);
  lua_xmove(L, thread, 1);
  lua_remove(L, function);  // the arguments stay on top
  int id = nextId_++;
  TaskState& t = tasks_[id];
  t.thread = thread;
  t.threadRef = ref;
  t.yieldedInFrame = currentFrame();
  // 0 tells the caller that the task is already over, whether it finished, failed or was stopped
  // in its first run.
  return resume(id, L, nargs) ? id : 0;
}

int ScriptTasks::idOf(lua_State* thread) const {
  for (const auto& [id, t] : tasks_) {
    if (t.thread == thread) return id;
  }
  return 0;
}

bool ScriptTasks::SetWait(lua_State* L, Wait kind, float seconds, LuaFunction condition) {
  int id = idOf(L);
  if (!id) return false;
  TaskState& t = tasks_[id];
  // The wait holds for one yield, since resume sets it back to NextFrame before each run.
  t.wait = kind;
  t.remaining = seconds;
  t.condition = std::move(condition);
  return true;
}

void ScriptTasks::Stop(int id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return;
  if (it->second.running) {
    // The coroutine is still executing and resume needs its entry afterwards, so only a mark is
    // left.
    it->second.stopped = true;  // released when it yields
  } else {
    release(id);
  }
}

bool ScriptTasks::Running(int id) const {
  auto it = tasks_.find(id);
  return it != tasks_.end() && !it->second.stopped && (it->second.running || suspended(it->second.thread));
}

void ScriptTasks::release(int id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return;
  // Once the Lua state is gone its registry must not be touched; only the entry is erased.
  if (*alive_) luaL_unref(state_.L(), LUA_REGISTRYINDEX, it->second.threadRef);
  tasks_.erase(it);
}

bool ScriptTasks::resume(int id, lua_State* L, int nargs) {
  int base = lua_gettop(L) - nargs;
  TaskState& task = tasks_[id];
  lua_State* thread = task.thread;
  // Enter comes last, so it is not called for a coroutine that cannot be resumed, and Leave below
  // pairs with a successful Enter.
  if (!suspended(thread) || !state_.Enter()) {
    lua_settop(L, base);
    release(id);
    return false;
  }
  task.running = true;
  // A plain yield waits for the next frame.
  task.wait = Wait::NextFrame;
  lua_rawgeti(L, LUA_REGISTRYINDEX, resumeRef_);
  // The stack above base becomes the resume function, the thread, then the arguments, hence nargs
  // + 1 for pcall.
  lua_insert(L, base + 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, task.threadRef);
  lua_insert(L, base + 2);
  bool called = lua_pcall(L, nargs + 1, 2, 0) == 0;
  state_.Leave();
  // coroutine.resume reports a script error as false plus the error value, so a successful pcall
  // alone does not mean the task ran well.
  bool resumed = called && lua_toboolean(L, base + 1);
  auto it = tasks_.find(id);
  if (it == tasks_.end()) {
    lua_settop(L, base);
    return false;
  }
  TaskState& t = it->second;
  t.running = false;
  t.yieldedInFrame = currentFrame();
  if (resumed && lua_status(thread) == LUA_YIELD && !t.stopped) {
    lua_settop(L, base);
    return true;
  }
  // An error that IsStop recognises ends the task without being counted or logged.
  if (!resumed && !LuaState::IsStop(L, -1)) {
    state_.countError();
    const char* message = lua_tostring(L, -1);
    // The traceback is taken from the task's own thread, whose stack still shows where it failed.
    luaL_traceback(L, thread, message ? message : "(error object is not a text)", 0);
    std::string text = lua_tostring(L, -1);
    engine::logLine(engine::LogLevel::Error,
                    ">>>>>【Lua】script task failed: " + QuoteForLog(text, kMessageQuote));
  }
  lua_settop(L, base);
  release(id);
  return false;
}

void ScriptTasks::Pump(float scaledDt, float unscaledDt) {
  std::uint64_t frame = currentFrame();
  std::vector<int> ids;
  ids.reserve(tasks_.size());
  // Working from a copy of the ids lets a resumed task start or stop others; tasks started during
  // this pump are not in it.
  for (const auto& [id, t] : tasks_) ids.push_back(id);
  for (int id : ids) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) continue;
    TaskState& t = it->second;
    if (t.stopped || t.running || t.yieldedInFrame >= frame) continue;
    if (!suspended(t.thread)) {  // resumed to its end by a script
      release(id);
      continue;
    }
    bool ready = false;
    switch (t.wait) {
      case Wait::NextFrame:
        ready = true;
        break;
      case Wait::ScaledSeconds:
        // A wait of 0.5 with steps of 0.2 leaves 0.3, then 0.1, then falls below zero, so the
        // third step resumes the task.
        t.remaining -= scaledDt;
        ready = t.remaining <= 0.0f;
        break;
      case Wait::UnscaledSeconds:
        t.remaining -= unscaledDt;
        ready = t.remaining <= 0.0f;
        break;
      case Wait::Until: {
        // The call may stop this very task and destroy its entry, so a copy is called and the id
        // is checked before going on.
        LuaFunction condition = t.condition;
        auto answer = condition.Call();
        if (!tasks_.count(id)) continue;
        // This is Lua's own truth rule: no answer, nil and false keep waiting, while 0 and an
        // empty text count as true.
        ready = !answer.empty() && !std::holds_alternative<std::monostate>(answer.front()) &&
                !(std::holds_alternative<bool>(answer.front()) && !std::get<bool>(answer.front()));
        break;
      }
    }
    if (ready) resume(id, state_.L(), 0);
  }
}

}  // namespace bingo::host
