/*
 * Binds SceneObject for scripts: creating, finding and destroying objects, walking the hierarchy
 * and reaching components. Static functions take their arguments from slot 1, while methods and
 * properties find the object there and start their own arguments at slot 2. Creation and the
 * global search go through CurrentWorld, which other bindings share; the remaining calls need only
 * the object itself.
 */
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"

namespace bingo::host::lua {

// Throws BindingError instead of returning null, so callers can use the reference at once but must
// call it inside Protect. The message starts with the name of the calling script function.
engine::World& CurrentWorld(const Args& a) {
  engine::World* w = engine::World::current();
  if (!w) throw BindingError(std::string(a.function()) + ": no scene");
  return *w;
}

namespace {

const BoundClass& C = kSceneObjectClass;

int New(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string name(a.Text(1, "name"));
    // A missing parent is passed to createObject as given by OptionalObject, so a script may leave
    // it out.
    engine::SceneObject* parent = a.OptionalObject(2, "parent");
    Push(L, CurrentWorld(a).createObject(std::move(name), parent));
    return 1;
  });
}

// The static Find searches the whole current world; the method of the same name further down
// searches from one object.
int FindInScene(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, CurrentWorld(a).find(a.Text(1, "path")));
    return 1;
  });
}

int Destroy(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::SceneObject* o = a.Object(1, "object");
    // Destruction goes through the world the object belongs to, so it does not depend on which
    // world is current.
    o->world().destroy(o);
    return 0;
  });
}

int GetName(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<engine::SceneObject>(C)->name());
    return 1;
  });
}

int SetName(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<engine::SceneObject>(C)->setName(std::string(a.Text(2, "name")));
    return 0;
  });
}

int ActiveSelf(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<engine::SceneObject>(C)->activeSelf());
    return 1;
  });
}

int ActiveInHierarchy(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<engine::SceneObject>(C)->activeInHierarchy());
    return 1;
  });
}

int Parent(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<engine::SceneObject>(C)->parent());
    return 1;
  });
}

int ChildCount(lua_State* L) {
  return Protect(L, [L] {
    // Counts are widened to double, the number type Lua uses.
    Push(L, static_cast<double>(Args(L).Self<engine::SceneObject>(C)->childCount()));
    return 1;
  });
}

int SetActive(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<engine::SceneObject>(C)->setActive(a.Bool(2, "active"));
    return 0;
  });
}

int Find(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, a.Self<engine::SceneObject>(C)->find(a.Text(2, "path")));
    return 1;
  });
}

int GetChild(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::SceneObject* self = a.Self<engine::SceneObject>(C);
    int index = a.Int(2, "index");
    // Indices start at 0 here, unlike Lua arrays: GetChild(0) asks for child 0. The sign is tested
    // before the cast because -1 as std::size_t would become the largest index; a negative index
    // pushes a null object instead. An index past the end is left to child().
    Push(L, index < 0 ? nullptr : self->child(static_cast<std::size_t>(index)));
    return 1;
  });
}

int SetParent(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::SceneObject* self = a.Self<engine::SceneObject>(C);
    // The result of setParent goes back to the script, so the caller can tell how the engine
    // answered the request.
    Push(L, self->setParent(a.OptionalObject(2, "parent")));
    return 1;
  });
}

int MarkPersistent(lua_State* L) {
  return Protect(L, [L] {
    Args(L).Self<engine::SceneObject>(C)->markPersistent();
    return 0;
  });
}

int ComponentCount(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<double>(Args(L).Self<engine::SceneObject>(C)->componentCount()));
    return 1;
  });
}

int GetComponentAt(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::SceneObject* self = a.Self<engine::SceneObject>(C);
    int index = a.Int(2, "index");
    // Same rule as GetChild: zero-based, with negative values caught before the unsigned cast.
    Push(L, index < 0 ? nullptr : self->componentAt(static_cast<std::size_t>(index)));
    return 1;
  });
}

}  // namespace

void RegisterSceneObject(lua_State* L) {
  // Find is registered twice, once as a static and once as a method, and each leads to its own
  // function. activeSelf and parent are read-only properties; scripts change them through
  // SetActive and SetParent.
  ClassBuilder(L, C)
      .Static("New", New)
      .Static("Find", FindInScene)
      .Static("Destroy", Destroy)
      .Property("name", GetName, SetName)
      .Property("activeSelf", ActiveSelf)
      .Property("activeInHierarchy", ActiveInHierarchy)
      .Property("parent", Parent)
      .Property("childCount", ChildCount)
      .Property("componentCount", ComponentCount)
      .Method("SetActive", SetActive)
      .Method("Find", Find)
      .Method("GetChild", GetChild)
      .Method("GetComponentAt", GetComponentAt)
      .Method("SetParent", SetParent)
      .Method("MarkPersistent", MarkPersistent);
}

}  // namespace bingo::host::lua
