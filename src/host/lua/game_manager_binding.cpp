/*
 * Exposes GameManager to Lua as one static boolean property and one instance method, and gives
 * component handles of that dynamic type this class instead of plain Component.
 */
#include "host/game_manager.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"

namespace bingo::host::lua {

const BoundClass kGameManagerClass{"GameManager", &kManagerClass};

namespace {

int Initialize(lua_State* L) {
  return Protect(L, [L] {
    Push(L, GameManager::initialize);
    return 1;
  });
}

int SetInitialize(lua_State* L) {
  return Protect(L, [L] {
    // A static setter receives the new value in slot 1; Bool refuses anything but a boolean.
    GameManager::initialize = Args(L).Bool(1, "initialize");
    return 0;
  });
}

}  // namespace

void RegisterGameManager(lua_State* L) {
  RegisterComponentClass(typeid(GameManager), kGameManagerClass);
  ClassBuilder(L, kGameManagerClass)
      .StaticProperty("initialize", Initialize, SetInitialize)
      .Method("CheckExtractResource",
              WrapMethod<&GameManager::CheckExtractResource, kGameManagerClass>::Function);
}

}  // namespace bingo::host::lua
