#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/script_results.h"

struct lua_State;

namespace bingo::host {

class ScriptTasks;

// The embedded script state: the standard libraries, then the native modules in the order the
// scripts expect them (pb, sproto.core, protobuf.c, lpeg, bit, socket.core, cjson, cjson.safe;
// the three that this build lacks load as an error naming them). Every call into it is one
// protected call with a traceback; a failure is logged and reported, never thrown.
class LuaState {
 public:
  LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
  ~LuaState();

  lua_State* L() const { return L_; }
  // The LuaState that owns a raw state (also from inside one of its coroutines); null if none.
  static LuaState* Of(lua_State* L);
  // True while the state is open; shared with the references into it.
  std::shared_ptr<const bool> aliveToken() const { return alive_; }

  // Calls the function below nargs arguments on the stack. On success the results replace
  // function and arguments (nresults, or all with LUA_MULTRET); on failure nothing is left and
  // the error with its traceback is logged and, when asked, given back.
  bool PCall(int nargs, int nresults, std::string* error = nullptr);
  // Compiles source text (never precompiled code) and runs it.
  bool Run(std::string_view code, const std::string& chunkName, std::string* error = nullptr);
  // Compiles source text and leaves the chunk on the stack; false with the error text otherwise.
  bool Load(std::string_view code, const std::string& chunkName, std::string* error);

  // Calls a global function by a dotted name ("Game.OnInitOK"): none when it is missing (logged).
  ScriptResults CallDotted(std::string_view dottedName, std::span<const ScriptValue> args);
  // The same for a module table and a function in it (the arguments by reference for the
  // reason given at LuaManager::CallFunction).
  ScriptResults Call(std::string_view module, std::string_view function,
                     const std::span<const ScriptValue>& args);

  void FullGC();

  // Script errors logged so far (failed calls, chunks that do not compile, failed tasks).
  std::size_t errorCount() const { return errors_; }
  void countError() { ++errors_; }
  // Stops the running script without an error being logged: the value raised is a marker that
  // the protected calls recognise (a host that wants os.exit to end its run raises it).
  static int RaiseStop(lua_State* L);
  static bool IsStop(lua_State* L, int index);

  // The script tasks of this state (set by its owner), for the bindings that start and wait.
  void SetTasks(ScriptTasks* tasks) { tasks_ = tasks; }
  ScriptTasks* Tasks() const { return tasks_; }

 private:
  // Callers name the same few functions again and again, so the interned string of each name
  // is kept in a registry slot, found again by its text's address, length and content.
  struct Name {
    const char* data = nullptr;
    std::string text;
    int ref = 0;  // reserved when the state is made
    bool filled = false;
  };
  // The registry slot holding `name` as a string (stored there first when it is new).
  int nameRef(Name& slot, std::string_view name);
  // The slot of a name in a dotted path; of a module and function pair (one look-up for both).
  int stepRef(std::string_view name);
  struct NamePair {
    Name module;
    Name function;
  };
  NamePair& pairFor(std::string_view module, std::string_view function);
  // t[key] for the table at `table` and the key in registry slot `keyRef`, pushed; its type.
  int getField(int table, int keyRef);

  static constexpr std::size_t kStepSlots = 64;
  static constexpr std::size_t kPairSlots = 64;
  std::array<Name, kStepSlots> steps_;
  std::array<NamePair, kPairSlots> pairs_;

  ScriptResults callPushedFunction(int base, int function, std::span<const ScriptValue> args);

  lua_State* L_;
  int tracebackRef_;
  std::shared_ptr<bool> alive_;
  ScriptTasks* tasks_ = nullptr;
  std::size_t errors_ = 0;
};

}  // namespace bingo::host
