/*
 * Lets scripts reach the LuaManager and call global services on it, including script functions by
 * name. The static property instance reads and writes the C++ pointer itself, so an assignment
 * from a script is seen by the C++ side too. Methods without special argument handling go through
 * WrapMethod; the others are written out here.
 */
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua_manager.h"

namespace bingo::host::lua {

const BoundClass kLuaManagerClass{"LuaManager", &kManagerClass};

namespace {

const BoundClass& C = kLuaManagerClass;

int Instance(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<engine::Component*>(LuaManager::instance));
    return 1;
  });
}

int SetInstance(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Assigning nil clears the shared pointer; other values have to be a LuaManager.
    LuaManager::instance = a.isNil(1) ? nullptr : a.Instance<LuaManager>(1, C, "instance");
    return 0;
  });
}

int GetLuaState(lua_State* L) {
  return Protect(L, [L] {
    LuaManager* self = Args(L).Self<LuaManager>(C);
    // Without a state this pushes a null light userdata, which is not nil: a script's plain truth
    // test on it still succeeds.
    lua_pushlightuserdata(L, self->GetLuaState() ? self->GetLuaState()->L() : nullptr);
    return 1;
  });
}

int CallFunction(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    LuaManager* self = a.Self<LuaManager>(C);
    std::string name(a.Text(2, "funcName"));
    std::vector<ScriptValue> args;
    // Self is argument 1 and the name argument 2, so m:CallFunction("f", 10, 20) has a count of 4
    // and passes on 10 and 20.
    for (int i = 3; i <= a.count(); ++i) args.push_back(a.Value(i, "arg"));
    ScriptResults results = self->CallFunction(name, args);
    for (const ScriptValue& r : results) Push(L, r);
    return static_cast<int>(results.size());
  });
}

}  // namespace

void RegisterLuaManager(lua_State* L) {
  RegisterComponentClass(typeid(LuaManager), C);
  ClassBuilder(L, C)
      .StaticProperty("instance", Instance, SetInstance)
      .Method("GetLuaState", GetLuaState)
      .Method("InitStart", WrapMethod<&LuaManager::InitStart, C>::Function)
      .Method("DoFile", WrapMethod<&LuaManager::DoFile, C>::Function)
      .Method("CallFunction", CallFunction)
      .Method("LuaGC", WrapMethod<&LuaManager::LuaGC, C>::Function)
      .Method("Close", WrapMethod<&LuaManager::Close, C>::Function);
}

}  // namespace bingo::host::lua
