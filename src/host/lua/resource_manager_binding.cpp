#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/resource_manager.h"

namespace bingo::host::lua {

const BoundClass kResourceManagerClass{"ResourceManager", &kManagerClass};

namespace {

int Initialize(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ResourceManager* self = a.Self<ResourceManager>(kResourceManagerClass);
    std::string manifest(a.Text(2, "manifestName"));
    LuaFunction done = a.Function(3, "func", true);
    self->Initialize(manifest, [done] { done.Call(); });
    return 0;
  });
}

}  // namespace

void RegisterResourceManager(lua_State* L) {
  RegisterComponentClass(typeid(ResourceManager), kResourceManagerClass);
  ClassBuilder(L, kResourceManagerClass).Method("Initialize", Initialize);
}

}  // namespace bingo::host::lua
