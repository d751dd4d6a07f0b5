/*
 * Runs Lua coroutines as tasks that pause and go on over many frames. Start moves a function onto
 * a new coroutine and runs it through resume at once; code inside it may call SetWait before it
 * yields, and Pump later tests that wait and calls resume again. The map from id to task is the
 * shared state, and its entries can vanish while script code runs, so they are looked up again
 * afterwards. The registry reference in an entry keeps its coroutine from being collected until
 * release drops it.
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
  return w ? w->time().frameCount() : 0;
}

}  // namespace

ScriptTasks::ScriptTasks(LuaState& state) : state_(state) {}

ScriptTasks::~ScriptTasks() {
  // The ids are copied first because release erases from the map.
  std::vector<int> ids;
  for (const auto& [id, t] : tasks_) ids.push_back(id);
  for (int id : ids) release(id);
}

int ScriptTasks::Start(lua_State* L, int function) {
  int nargs = lua_gettop(L) - function;
  lua_State* thread = lua_newthread(L);
  // luaL_ref pops the new thread, so the function and its arguments are on top again for the move.
  // With the function in slot 2 and the top at 4, nargs is 2 and three values move.
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_xmove(L, thread, nargs + 1);  // the function and its arguments
  int id = nextId_++;
  TaskState& t = tasks_[id];
  t.thread = thread;
  t.threadRef = ref;
  t.yieldedInFrame = currentFrame();
  return resume(id, nargs) ? id : 0;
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
  t.wait = kind;
  t.remaining = seconds;
  t.condition = std::move(condition);
  return true;
}

void ScriptTasks::Stop(int id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return;
  if (it->second.running) {
    it->second.stopped = true;  // released when it yields
  } else {
    release(id);
  }
}

bool ScriptTasks::Running(int id) const {
  auto it = tasks_.find(id);
  return it != tasks_.end() && !it->second.stopped;
}

void ScriptTasks::release(int id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return;
  if (*state_.aliveToken()) luaL_unref(state_.L(), LUA_REGISTRYINDEX, it->second.threadRef);
  tasks_.erase(it);
}

bool ScriptTasks::resume(int id, int nargs) {
  lua_State* thread = tasks_[id].thread;
  // Set before the script runs, so that a Stop from inside the task only marks it and does not
  // release the coroutine under it.
  tasks_[id].running = true;
  // A plain yield waits for the next frame.
  tasks_[id].wait = Wait::NextFrame;
  int status = lua_resume(thread, nargs);
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return false;
  TaskState& t = it->second;
  t.running = false;
  t.yieldedInFrame = currentFrame();
  // A task stopped during its own run falls through to release here, without an error being
  // logged.
  if (status == LUA_YIELD && !t.stopped) {
    lua_settop(thread, 0);
    return true;
  }
  if (status != 0 && status != LUA_YIELD && !LuaState::IsStop(thread, -1)) {
    state_.countError();
    const char* message = lua_tostring(thread, -1);
    luaL_traceback(state_.L(), thread, message ? message : "(error object is not a text)", 0);
    std::string text = lua_tostring(state_.L(), -1);
    lua_pop(state_.L(), 1);
    engine::logLine(engine::LogLevel::Error, ">>>>>【Lua】script task failed: " + text);
  }
  release(id);
  return false;
}

void ScriptTasks::Pump(float scaledDt, float unscaledDt) {
  std::uint64_t frame = currentFrame();
  std::vector<int> ids;
  ids.reserve(tasks_.size());
  for (const auto& [id, t] : tasks_) ids.push_back(id);
  for (int id : ids) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) continue;
    TaskState& t = it->second;
    // Seconds therefore start to count one frame late: a task that yields in frame 10 has its
    // first delta taken off in frame 11.
    if (t.stopped || t.running || t.yieldedInFrame >= frame) continue;
    bool ready = false;
    switch (t.wait) {
      case Wait::NextFrame:
        ready = true;
        break;
      case Wait::ScaledSeconds:
        t.remaining -= scaledDt;
        ready = t.remaining <= 0.0f;
        break;
      case Wait::UnscaledSeconds:
        t.remaining -= unscaledDt;
        ready = t.remaining <= 0.0f;
        break;
      case Wait::Until: {
        // The call may stop this very task and erase its entry, so a copy is called and the id is
        // checked before going on.
        LuaFunction condition = t.condition;
        auto answer = condition.Call();
        if (!tasks_.count(id)) continue;
        // Follows Lua's idea of truth: no answer, an empty value and false keep waiting, while 0
        // or an empty text ends the wait.
        ready = !answer.empty() && !std::holds_alternative<std::monostate>(answer.front()) &&
                !(std::holds_alternative<bool>(answer.front()) && !std::get<bool>(answer.front()));
        break;
      }
    }
    if (ready) resume(id, 0);
  }
}

}  // namespace bingo::host
