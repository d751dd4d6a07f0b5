#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "host/lua_function.h"

struct lua_State;

namespace bingo::host {

class LuaState;

// Script tasks that wait across frames: coroutines of the state, resumed by the per-frame pump
// once their wait is over. A task waits for the next frame, for seconds of scaled or unscaled
// time (counted from the next frame on), or until a script function answers true. A task's
// error is logged with its traceback and ends that task only.
class ScriptTasks {
 public:
  enum class Wait : std::uint8_t { NextFrame, ScaledSeconds, UnscaledSeconds, Until };

  explicit ScriptTasks(LuaState& state);
  ScriptTasks(const ScriptTasks&) = delete;
  ScriptTasks& operator=(const ScriptTasks&) = delete;
  ~ScriptTasks();

  // Starts the function at stack slot `function` with the values above it as arguments (they are
  // taken off the stack); it runs at once up to its first wait. Gives the task's id (0 when it
  // already ended).
  int Start(lua_State* L, int function);
  // Called from inside a task (L is its coroutine): records the wait. False when L is no task.
  bool SetWait(lua_State* L, Wait kind, float seconds, LuaFunction condition = {});
  void Stop(int id);
  bool Running(int id) const;
  std::size_t Count() const { return tasks_.size(); }

  // One frame of the pump.
  void Pump(float scaledDt, float unscaledDt);

 private:
  struct TaskState {
    lua_State* thread = nullptr;
    int threadRef = 0;
    Wait wait = Wait::NextFrame;
    float remaining = 0.0f;
    LuaFunction condition;
    std::uint64_t yieldedInFrame = 0;
    bool running = false;
    bool stopped = false;
  };

  // Resumes a task with the top nargs values of L (a thread of the state) as its arguments,
  // taking them off; false when it has ended (finished, failed or stopped). The runtime's
  // coroutine.resume does the resuming, so that a task started from a finalizer or resumed by a
  // script itself is handled as any coroutine is.
  bool resume(int id, lua_State* L, int nargs);
  void release(int id);
  int idOf(lua_State* thread) const;

  LuaState& state_;
  std::shared_ptr<const bool> alive_;
  int resumeRef_ = 0;
  std::map<int, TaskState> tasks_;
  int nextId_ = 1;
};

}  // namespace bingo::host
