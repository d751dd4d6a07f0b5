#pragma once

#include <memory>

struct lua_State;

namespace bingo::host {

class LuaState;

// One value of a script state held in its registry; released when the holder goes, and simply
// gone (never touched) once the state is closed.
class LuaRegistryRef {
 public:
  // References the value at a stack slot; null without a state to hold it.
  static std::shared_ptr<LuaRegistryRef> FromStack(lua_State* L, int index);

  LuaRegistryRef(LuaState* state, int ref);
  LuaRegistryRef(const LuaRegistryRef&) = delete;
  LuaRegistryRef& operator=(const LuaRegistryRef&) = delete;
  ~LuaRegistryRef();

  bool alive() const { return *alive_; }
  LuaState& state() const { return *state_; }
  // Pushes the value; false (nothing pushed) once the state is gone.
  bool Push(lua_State* L) const;

 private:
  LuaState* state_;
  std::shared_ptr<const bool> alive_;
  int ref_;
};

// A script table handed to compiled code to be handed back (a screen's table, a row's table).
class LuaTableRef {
 public:
  LuaTableRef() = default;
  // Empty when the slot holds no table.
  static LuaTableRef FromStack(lua_State* L, int index);
  bool valid() const { return ref_ && ref_->alive(); }
  // Pushes the table, or nil when there is none.
  void Push(lua_State* L) const;

 private:
  std::shared_ptr<LuaRegistryRef> ref_;
};

}  // namespace bingo::host
