#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "host/lua_registry_ref.h"
#include "host/script_results.h"

struct lua_State;

namespace bingo::host {

// A counted reference to a script function. Copies share one registry reference, released when
// the last copy goes; after the state is closed the function is simply gone (calls do nothing).
// An empty one (a missing callback) is never called.
class LuaFunction {
 public:
  LuaFunction() = default;
  // References the function at a stack slot; empty when the slot holds no function.
  static LuaFunction FromStack(lua_State* L, int index);

  bool valid() const;
  explicit operator bool() const { return valid(); }

  // Calls it with the arguments, in a protected call with a traceback (an error is logged and
  // gives no results). Nothing happens for an empty or orphaned function.
  ScriptResults Call(std::span<const ScriptValue> args = {}) const;
  ScriptResults Call(std::initializer_list<ScriptValue> args) const {
    return Call(std::span<const ScriptValue>(args.begin(), args.size()));
  }
  // The same with arguments that are no plain values (tables): `push` pushes them onto the
  // state and says how many it pushed.
  ScriptResults CallPushing(const std::function<int(lua_State*)>& push) const;
  // Pushes the function; false (and nothing pushed) when it is empty or orphaned.
  bool Push(lua_State* L) const;
  // How many copies share the reference (0 for an empty one).
  long useCount() const { return ref_.use_count(); }

 private:
  std::shared_ptr<LuaRegistryRef> ref_;
};

}  // namespace bingo::host
