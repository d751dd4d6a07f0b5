#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/script_results.h"

struct lua_State;

namespace bingo::host {

class ScriptTasks;

// What a log line quotes from the scripts (names, error texts, their own log texts) is cut to a
// limit, at a character boundary, with the length it had: a script cannot write a log line of
// any size.
constexpr std::size_t kNameQuote = 256;
constexpr std::size_t kMessageQuote = 8192;
std::string QuoteForLog(std::string_view text, std::size_t limit);

// The embedded script state: the standard libraries, then the native modules in the order the
// scripts expect them (pb, sproto.core, protobuf.c, lpeg, bit, socket.core, cjson, cjson.safe;
// the three that this build lacks load as an error naming them). Every call into it is one
// protected call with a traceback; a failure is logged and reported, never thrown.
//
// Scripts get text chunks only (load and loadstring included), no ffi, and a debug library
// without the functions that reach the registry, metatables or upvalues, so that no script can
// forge or free an object handle. Calls from C++ into the scripts nest at most kMaxNesting deep
// (each one costs C stack); a deeper one is refused and the binding that made it raises a Lua
// error. The state's memory is capped at kMemoryLimit: an allocation past it fails as the
// runtime's "not enough memory" error.
class LuaState {
 public:
  static constexpr int kMaxNesting = 200;
  static constexpr std::int64_t kMemoryLimit = std::int64_t{512} << 20;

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
  bool Load(std::string_view code, const std::string& chunkName, std::string* error) {
    return Load(L_, code, chunkName, error);
  }
  // The same on one of the state's threads (a coroutine's stack when a coroutine loads).
  bool Load(lua_State* L, std::string_view code, const std::string& chunkName, std::string* error);

  // Calls a global function by a dotted name ("Game.OnInitOK"): none when it is missing (logged).
  ScriptResults CallDotted(std::string_view dottedName, std::span<const ScriptValue> args);
  // The same for a module table and a function in it (the arguments by reference for the
  // reason given at LuaManager::CallFunction).
  ScriptResults Call(std::string_view module, std::string_view function,
                     const std::span<const ScriptValue>& args) {
    return call(module, function, args, true);
  }
  // The same for a function the module may leave out (a missing one is not logged).
  ScriptResults CallIfDefined(std::string_view module, std::string_view function,
                              const std::span<const ScriptValue>& args) {
    return call(module, function, args, false);
  }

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

  // Entering and leaving the scripts from C++: false (nothing to run) when the state is closing
  // or the nesting is too deep. Every Enter that succeeded is paired with a Leave.
  bool Enter() {
    if (closing_ || depth_ >= kMaxNesting) [[unlikely]]
      return refuseEntry();
    if (depth_ == 0) nestingRefused = false;
    ++depth_;
    return true;
  }
  // Set when an entry was refused for its nesting; the binding whose C++ made the call raises
  // the error once it returns (lua::Protect).
  static inline bool nestingRefused = false;
  void Leave() { --depth_; }
  // True while a script frame called from C++ is running.
  bool Running() const { return depth_ > 0; }
  // A closing state runs nothing more; its owner frees it once no script frame is running.
  void MarkClosing() { closing_ = true; }
  bool Closing() const { return closing_; }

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
  ScriptResults call(std::string_view module, std::string_view function,
                     const std::span<const ScriptValue>& args, bool logMissing);
  bool refuseEntry();
  static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);

  // The runtime's own allocator, wrapped to count: bytes held since the wrapping (the few made
  // before it are freed uncounted, so the count may end below zero).
  void* (*runtimeAlloc_)(void*, void*, std::size_t, std::size_t) = nullptr;
  void* runtimeAllocData_ = nullptr;
  std::int64_t allocated_ = 0;
  lua_State* L_;
  int tracebackRef_;
  std::shared_ptr<bool> alive_;
  ScriptTasks* tasks_ = nullptr;
  std::size_t errors_ = 0;
  int depth_ = 0;
  bool closing_ = false;
};

}  // namespace bingo::host
