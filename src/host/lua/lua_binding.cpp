#include "host/lua/lua_binding.h"

#include <map>
#include <mutex>
#include <new>

namespace bingo::host::lua {

// Classes are told apart by the address of their BoundClass, not by name, so there has to be
// exactly one object for a class and it must outlive the handles that point to it.
const BoundClass kSceneObjectClass{"SceneObject"};
const BoundClass kComponentClass{"Component"};

namespace {

constexpr const char* kHandleCache = "bingo.handles";
// Registry key of the set of the handles' metatables: a userdata is a handle when its metatable
// is one of them. Scripts cannot reach these metatables (they are locked) nor give one to a
// userdata of their own.
const char kHandleMetatables = 0;

std::string metatableKey(const BoundClass& cls) {
  return std::string("bingo.class:") + cls.name;
}

std::map<std::type_index, const BoundClass*>& componentClasses() {
  static std::map<std::type_index, const BoundClass*> classes;
  return classes;
}
std::mutex& componentClassesMutex() {
  static std::mutex m;
  return m;
}

Handle* toHandle(lua_State* L, int i) {
  if (lua_type(L, i) != LUA_TUSERDATA || !lua_getmetatable(L, i)) return nullptr;
  lua_pushlightuserdata(L, const_cast<char*>(&kHandleMetatables));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 2);
    return nullptr;
  }
  lua_pushvalue(L, -2);
  lua_rawget(L, -2);
  bool ours = lua_toboolean(L, -1) != 0;
  lua_pop(L, 3);
  return ours ? static_cast<Handle*>(lua_touserdata(L, i)) : nullptr;
}

// Lua frees the userdata block itself but knows nothing of C++ members, so the destructor is run
// here to release the shared pointers.
int handleGc(lua_State* L) {
  if (Handle* h = toHandle(L, 1)) h->~Handle();
  return 0;
}

// Lua calls this for two distinct userdata, which can name one object when it was pushed under two
// classes. Handles of destroyed objects hold null and compare unequal.
int handleEq(lua_State* L) {
  Handle* a = toHandle(L, 1);
  Handle* b = toHandle(L, 2);
  lua_pushboolean(L, a && b && a->get() && a->get() == b->get());
  return 1;
}

int handleToString(lua_State* L) {
  Handle* h = toHandle(L, 1);
  if (!h) return 0;
  if (!h->get()) {
    lua_pushfstring(L, "%s (destroyed)", h->cls->name);
  } else if (h->object) {
    lua_pushfstring(L, "%s: %s", h->cls->name, (*h->object)->name().c_str());
  } else {
    lua_pushfstring(L, "%s: %p", h->cls->name, h->get());
  }
  return 1;
}

// Instance index: methods first, then property getters (upvalues 1 and 2).
int instanceIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (lua_isnil(L, -1)) return 1;
  // The getter is called with the handle as its single argument, which is where Self looks for it.
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

int instanceNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  // A property with a getter but no setter also ends here, which makes it read-only.
  if (lua_isnil(L, -1)) {
    Handle* h = toHandle(L, 1);
    return luaL_error(L, "%s: no property '%s' to set", h ? h->cls->name : "object", lua_tostring(L, 2));
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 3);
  lua_call(L, 2, 0);
  return 0;
}

// Class-table index: static property getters (upvalue 1); other keys are absent.
int staticIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_isnil(L, -1)) return 1;
  lua_call(L, 0, 1);
  return 1;
}

// Class-table assignment: static property setters (upvalue 1); other keys are kept as set, so
// scripts may add their own helpers to a class table.
int staticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    // After the pop the stack is table, key, value again, as rawset needs. A normal assignment
    // would call this function again without end.
    lua_rawset(L, 1);
    return 0;
  }
  lua_pushvalue(L, 3);
  lua_call(L, 1, 0);
  return 0;
}

const char* typeName(lua_State* L, int i) {
  if (Handle* h = toHandle(L, i)) return h->cls->name;
  return luaL_typename(L, i);
}

// Pushes the metatable of a class, made on first use in this state: locked, and one of the
// handles' metatables.
void pushMetatable(lua_State* L, const BoundClass& cls) {
  std::string key = metatableKey(cls);
  if (!luaL_newmetatable(L, key.c_str())) return;
  lua_pushstring(L, cls.name);
  lua_setfield(L, -2, "__metatable");
  lua_pushlightuserdata(L, const_cast<char*>(&kHandleMetatables));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kHandleMetatables));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_pushvalue(L, -2);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// Leaves one handle on the stack: the cached one if it still fits, otherwise a new one that takes
// over h and replaces the cache entry.
void pushHandle(lua_State* L, const BoundClass& cls, void* identity, Handle&& h) {
  lua_getfield(L, LUA_REGISTRYINDEX, kHandleCache);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    // Weak values let unused handles be collected; with strong ones the cache would keep them, and
    // the values they own, forever.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kHandleCache);
  }
  int cache = lua_gettop(L);
  lua_pushlightuserdata(L, identity);
  lua_rawget(L, cache);
  // The address alone is not enough, since a new object may reuse that of a freed one. The old
  // handle then reads null from its alive cell, fails the comparison and is replaced. The class
  // has to match too.
  if (Handle* cached = toHandle(L, -1); cached && cached->get() == identity && cached->cls == &cls) {
    lua_remove(L, cache);
    return;
  }
  lua_pop(L, 1);
  void* memory = lua_newuserdata(L, sizeof(Handle));
  // The Handle is constructed before the metatable is attached, so __gc can never run on raw
  // memory.
  new (memory) Handle(std::move(h));
  pushMetatable(L, cls);
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, identity);
  lua_pushvalue(L, -2);
  lua_rawset(L, cache);
  lua_remove(L, cache);
}

}  // namespace

// Stores the address of cls, which therefore has to stay valid; registering a type again replaces
// its class.
void RegisterComponentClass(std::type_index type, const BoundClass& cls) {
  std::lock_guard lock(componentClassesMutex());
  componentClasses()[type] = &cls;
}

// Matches the exact dynamic type. A type derived from a registered one but not registered itself
// is pushed as plain Component.
const BoundClass& ClassOfComponent(const engine::Component& c) {
  std::lock_guard lock(componentClassesMutex());
  auto it = componentClasses().find(std::type_index(typeid(c)));
  return it == componentClasses().end() ? kComponentClass : *it->second;
}

// The upvalue is the name that pushNamed attached to the running closure, such as "Image.sprite".
const char* Args::function() const {
  if (function_) return function_;
  const char* bound = lua_tostring(L_, lua_upvalueindex(1));
  return bound ? bound : "?";
}

namespace {

std::string argumentLabel(int i, const char* name) {
  std::string label = "argument " + std::to_string(i);
  if (name) label += std::string(" (") + name + ")";
  return label;
}

}  // namespace

// For a wrong type: the message adds what was received, with "no value" for a missing argument.
// failValue serves values of the right type that are out of range.
void Args::fail(int i, const char* name, const char* expected) const {
  throw BindingError(std::string(function()) + ": " + argumentLabel(i, name) + ": " + expected +
                     " expected, got " + (lua_type(L_, i) == LUA_TNONE ? "no value" : typeName(L_, i)));
}

void Args::failValue(int i, const char* name, const char* expected) const {
  throw BindingError(std::string(function()) + ": " + argumentLabel(i, name) + ": " + expected + " expected");
}

void Args::failDestroyed() const {
  throw BindingError(std::string(function()) + ": object destroyed");
}

LuaFunction Args::Function(int i, const char* name, bool optional) const {
  if (optional && isNil(i)) return {};
  if (!lua_isfunction(L_, i)) fail(i, name, "function");
  return LuaFunction::FromStack(L_, i);
}

ScriptValue Args::Value(int i, const char* name) const {
  int t = lua_type(L_, i);
  // ToValue would turn a destroyed object into nil; here that is an error, so a script does not
  // pass on nil unawares.
  if (t == LUA_TUSERDATA && toHandle(L_, i) && !toHandle(L_, i)->get()) failDestroyed();
  if (t == LUA_TFUNCTION || t == LUA_TTABLE || t == LUA_TTHREAD) fail(i, name, "a plain value or an object");
  return ToValue(L_, i);
}

// The class is checked before the object's life, so a destroyed handle of the wrong class is
// reported as a type mismatch. Instance casts the result directly to T, so a component type has to
// share its address with its engine::Component base.
void* Args::instance(int i, const BoundClass& cls, const char* name) const {
  Handle* h = toHandle(L_, i);
  if (!h || !h->cls->derivesFrom(cls)) fail(i, name, cls.name);
  void* p = h->get();
  if (!p) failDestroyed();
  return p;
}

std::shared_ptr<void> Args::ownedOf(int i) const {
  Handle* h = toHandle(L_, i);
  return h ? h->owned : nullptr;
}

engine::SceneObject* Args::Object(int i, const char* name) const {
  return Instance<engine::SceneObject>(i, kSceneObjectClass, name);
}

void Push(lua_State* L, engine::SceneObject* object) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  // The handle holds the alive cell, not the object, so it does not prolong the object's life and
  // reads null once the object is gone.
  pushHandle(L, kSceneObjectClass, object, Handle{&kSceneObjectClass, nullptr, object->aliveCell(), nullptr});
}

void Push(lua_State* L, engine::Component* component) {
  if (!component) {
    lua_pushnil(L);
    return;
  }
  const BoundClass& cls = ClassOfComponent(*component);
  pushHandle(L, cls, component, Handle{&cls, nullptr, nullptr, component->aliveCell()});
}

// Here the handle does share ownership: the value lives at least until the handle is collected, so
// its address cannot be reused while the cache entry is valid.
void PushOwned(lua_State* L, const BoundClass& cls, std::shared_ptr<void> value) {
  if (!value) {
    lua_pushnil(L);
    return;
  }
  void* identity = value.get();
  pushHandle(L, cls, identity, Handle{&cls, std::move(value), nullptr, nullptr});
}

void PushObject(lua_State* L, const ScriptObject& o) {
  // The component wins when both pointers are set; with neither, the null object is pushed as nil.
  if (o.component) {
    Push(L, o.component);
  } else {
    Push(L, o.object);
  }
}

ScriptValue ToValue(lua_State* L, int i) {
  switch (lua_type(L, i)) {
    case LUA_TBOOLEAN:
      return lua_toboolean(L, i) != 0;
    case LUA_TNUMBER:
      return lua_tonumber(L, i);
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, i, &n);
      // The explicit length keeps zero bytes inside the text.
      return std::string(s, n);
    }
    case LUA_TUSERDATA: {
      Handle* h = toHandle(L, i);
      if (!h || !h->get()) return std::monostate{};
      if (h->object) return ScriptObject{*h->object, nullptr};
      if (h->component) return ScriptObject{nullptr, *h->component};
      // A handle that owns its value is neither a scene object nor a component, so it becomes nil.
      return std::monostate{};
    }
    default:
      return std::monostate{};
  }
}

ClassBuilder::ClassBuilder(lua_State* L, const BoundClass& cls) : L_(L), cls_(cls) {
  lua_getglobal(L, cls.name);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, cls.name);
  }
  base_ = lua_gettop(L);
  for (int i = 0; i < 5; ++i) lua_newtable(L);  // static getters, static setters, methods, getters, setters

  lua_newtable(L);  // the class table's metatable
  lua_pushvalue(L, base_ + 1);
  lua_pushcclosure(L, staticIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, base_ + 2);
  lua_pushcclosure(L, staticNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, base_);

  pushMetatable(L, cls);
  int mt = lua_gettop(L);
  lua_pushstring(L, cls.name);
  lua_setfield(L, mt, "__name");
  lua_pushvalue(L, base_ + 3);
  lua_pushvalue(L, base_ + 4);
  lua_pushcclosure(L, instanceIndex, 2);
  lua_setfield(L, mt, "__index");
  lua_pushvalue(L, base_ + 5);
  lua_pushcclosure(L, instanceNewIndex, 1);
  lua_setfield(L, mt, "__newindex");
  lua_pushcfunction(L, handleGc);
  lua_setfield(L, mt, "__gc");
  lua_pushcfunction(L, handleEq);
  lua_setfield(L, mt, "__eq");
  lua_pushcfunction(L, handleToString);
  lua_setfield(L, mt, "__tostring");
  // Keep the instance tables reachable from the metatable so a parent's can be copied later.
  lua_pushvalue(L, base_ + 3);
  lua_setfield(L, mt, "__methods");
  lua_pushvalue(L, base_ + 4);
  lua_setfield(L, mt, "__getters");
  lua_pushvalue(L, base_ + 5);
  lua_setfield(L, mt, "__setters");
  lua_pop(L, 1);

  if (cls.parent) {
    pushMetatable(L, *cls.parent);
    const char* tables[] = {"__methods", "__getters", "__setters"};
    for (int t = 0; t < 3; ++t) {
      lua_getfield(L, -1, tables[t]);
      if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
          lua_pushvalue(L, -2);
          lua_insert(L, -2);
          lua_rawset(L, base_ + 3 + t);
        }
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
}

// Drops the class table and the work tables, leaving the stack as it was before the constructor.
// Builders on one state have to end in reverse order of creation.
ClassBuilder::~ClassBuilder() {
  lua_settop(L_, base_ - 1);
}

// The name becomes upvalue 1, where Args::function looks for it. Copied closures keep the parent's
// name, so an error from an Image handle's alpha says "Graphic.alpha".
void ClassBuilder::pushNamed(lua_CFunction f, const char* name) {
  lua_pushfstring(L_, "%s.%s", cls_.name, name);
  lua_pushcclosure(L_, f, 1);
}

// The class table already has its metatable, so a new name passes through staticNewIndex, which
// finds no setter and stores it raw.
ClassBuilder& ClassBuilder::Static(const char* name, lua_CFunction f) {
  pushNamed(f, name);
  lua_setfield(L_, base_, name);
  return *this;
}

ClassBuilder& ClassBuilder::StaticProperty(const char* name, lua_CFunction get, lua_CFunction set) {
  pushNamed(get, name);
  lua_setfield(L_, base_ + 1, name);
  if (set) {
    pushNamed(set, name);
    lua_setfield(L_, base_ + 2, name);
  }
  return *this;
}

ClassBuilder& ClassBuilder::Constant(const char* name, std::string_view value) {
  lua_pushlstring(L_, value.data(), value.size());
  lua_setfield(L_, base_, name);
  return *this;
}

ClassBuilder& ClassBuilder::Constant(const char* name, double value) {
  lua_pushnumber(L_, value);
  lua_setfield(L_, base_, name);
  return *this;
}

namespace {

constexpr const char* kSlots = "bingo.slots";

// Upvalue 1 is the slot's full name ("PanelManager.AppFacade").
int slotGet(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kSlots);
  if (!lua_istable(L, -1)) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_rawget(L, -2);
  return 1;
}

int slotSet(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kSlots);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kSlots);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_rawset(L, -3);
  return 0;
}

}  // namespace

ClassBuilder& ClassBuilder::Slot(const char* name) {
  return StaticProperty(name, slotGet, slotSet);
}

ClassBuilder& ClassBuilder::Method(const char* name, lua_CFunction f) {
  pushNamed(f, name);
  lua_setfield(L_, base_ + 3, name);
  return *this;
}

// Goes into the getter and setter tables that instanceIndex and instanceNewIndex search. A method
// of the same name would hide the getter, as methods are looked up first.
ClassBuilder& ClassBuilder::Property(const char* name, lua_CFunction get, lua_CFunction set) {
  pushNamed(get, name);
  lua_setfield(L_, base_ + 4, name);
  if (set) {
    pushNamed(set, name);
    lua_setfield(L_, base_ + 5, name);
  }
  return *this;
}

}  // namespace bingo::host::lua
