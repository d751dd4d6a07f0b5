#pragma once

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/ui/geometry.h"
#include "host/lua_function.h"
#include "host/lua_state.h"
#include "host/script_results.h"

// The shared helper of the binding files: argument checks that name the function and the
// argument, pushing of values and object handles, and the guard that turns a C++ failure into a
// Lua error raised only after every C++ frame has been left.
namespace bingo::host::lua {

// A bad argument or a failed operation inside a binding; Protect turns it into a Lua error.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs a binding body. Only C++ exceptions are caught (never the runtime's own errors, which
// must keep unwinding); the message is copied out of the catch block and raised after it.
template <class Body>
inline int Protect(lua_State* L, Body&& body) {
  char message[512];
  bool failed = false;
  int results = 0;
  try {
    results = body();
  } catch (const std::exception& e) {
    std::snprintf(message, sizeof message, "%s", e.what());
    failed = true;
  }
  if (failed) {
    lua_pushstring(L, message);
    return lua_error(L);
  }
  if (LuaState::nestingRefused) [[unlikely]] {
    LuaState::nestingRefused = false;
    return luaL_error(L, "too many nested calls from the client into the scripts (at most %d)",
                      LuaState::kMaxNesting);
  }
  return results;
}

// One bound class. Instance handles carry it; its metatable lives in each state's registry.
struct BoundClass {
  const char* name;
  const BoundClass* parent = nullptr;
  bool derivesFrom(const BoundClass& other) const {
    for (const BoundClass* c = this; c; c = c->parent) {
      if (c == &other) return true;
    }
    return false;
  }
};

// The userdata behind an instance handle. `cell` keeps the object reachable or observes it:
// for scene objects and components it is their alive cell, null once they are freed.
struct Handle {
  const BoundClass* cls;
  std::shared_ptr<void> owned;  // values the handle owns (e.g. a TimerInfo)
  std::shared_ptr<engine::SceneObject* const> object;
  std::shared_ptr<engine::Component* const> component;

  void* get() const {
    if (object) return *object;
    if (component) return *component;
    return owned.get();
  }
};

// The classes every binding file can refer to.
extern const BoundClass kSceneObjectClass;
extern const BoundClass kComponentClass;

// The class a component of this dynamic type is pushed as (Component when none was named).
void RegisterComponentClass(std::type_index type, const BoundClass& cls);
const BoundClass& ClassOfComponent(const engine::Component& c);

// Argument reading for one bound function. Indexes are 1-based Lua stack slots; the argument
// names appear in the error text: "Util.Md5: argument 1 (source): text expected, got nil".
class Args {
 public:
  // Without a function name the error names the bound member the closure was made for.
  explicit Args(lua_State* L, const char* function = nullptr) : L_(L), function_(function) {}
  lua_State* L() const { return L_; }

  int count() const { return lua_gettop(L_); }
  bool isNil(int i) const { return lua_isnoneornil(L_, i); }

  // A number; as in the plain API, a text holding a number is read as that number.
  double Number(int i, const char* name) const {
    int isNumber = 0;
    double v = lua_tonumberx(L_, i, &isNumber);
    if (!isNumber) fail(i, name, "number");
    return v;
  }
  // A whole number that fits the range of T.
  template <class T>
  T Whole(int i, const char* name) const {
    double v = Number(i, name);
    if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
          v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) ||
        v != static_cast<double>(static_cast<std::int64_t>(v)))
      failValue(i, name, "a whole number in range");
    return static_cast<T>(v);
  }
  // A finite number in the range of a float.
  float Finite(int i, const char* name) const {
    double v = Number(i, name);
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
      failValue(i, name, "a finite number");
    return static_cast<float>(v);
  }
  int Int(int i, const char* name) const { return Whole<int>(i, name); }
  std::int64_t Long(int i, const char* name) const { return Whole<std::int64_t>(i, name); }
  std::string_view Text(int i, const char* name) const {
    if (lua_type(L_, i) != LUA_TSTRING) fail(i, name, "text");
    std::size_t n = 0;
    const char* s = lua_tolstring(L_, i, &n);
    return {s, n};
  }
  bool Bool(int i, const char* name) const {
    if (lua_type(L_, i) != LUA_TBOOLEAN) fail(i, name, "boolean");
    return lua_toboolean(L_, i) != 0;
  }
  // A script function; nil gives an empty one when optional.
  LuaFunction Function(int i, const char* name, bool optional = false) const;
  // Any value the scripts pass on (nil, boolean, number, text, object handle).
  ScriptValue Value(int i, const char* name) const;

  engine::SceneObject* Object(int i, const char* name) const;
  engine::SceneObject* OptionalObject(int i, const char* name) const {
    return isNil(i) ? nullptr : Object(i, name);
  }
  template <class T>
  T* Instance(int i, const BoundClass& cls, const char* name) const {
    return static_cast<T*>(instance(i, cls, name));
  }
  // The shared value behind a handle that owns it (PushOwned).
  template <class T>
  std::shared_ptr<T> Owned(int i, const BoundClass& cls, const char* name) const {
    instance(i, cls, name);
    return std::static_pointer_cast<T>(ownedOf(i));
  }
  template <class T>
  T* Self(const BoundClass& cls) const {
    return Instance<T>(1, cls, "self");
  }

  [[noreturn]] void fail(int i, const char* name, const char* expected) const;
  [[noreturn]] void failValue(int i, const char* name, const char* expected) const;
  [[noreturn]] void failDestroyed() const;
  const char* function() const;

 private:
  void* instance(int i, const BoundClass& cls, const char* name) const;
  std::shared_ptr<void> ownedOf(int i) const;

  lua_State* L_;
  const char* function_;
};

inline void Push(lua_State* L, bool v) {
  lua_pushboolean(L, v);
}
inline void Push(lua_State* L, double v) {
  lua_pushnumber(L, v);
}
inline void Push(lua_State* L, float v) {
  lua_pushnumber(L, v);
}
inline void Push(lua_State* L, int v) {
  lua_pushnumber(L, v);
}
inline void Push(lua_State* L, std::int64_t v) {
  lua_pushnumber(L, static_cast<lua_Number>(v));
}
inline void Push(lua_State* L, std::string_view v) {
  lua_pushlstring(L, v.data(), v.size());
}
inline void Push(lua_State* L, const std::string& v) {
  lua_pushlstring(L, v.data(), v.size());
}
inline void Push(lua_State* L, const char* v) {
  lua_pushstring(L, v);
}
template <class T>
void Push(lua_State* L, const std::optional<T>& v) {
  if (v) {
    Push(L, *v);
  } else {
    lua_pushnil(L);
  }
}
// Screen-model values as tables (ui_binding.h says how).
void Push(lua_State* L, engine::ui::Vec2 v);
void Push(lua_State* L, const engine::ui::Color& c);
void Push(lua_State* L, const engine::ui::Rect& r);
// Handles: nil for a null pointer; the same handle each time for the same live object.
void Push(lua_State* L, engine::SceneObject* object);
void Push(lua_State* L, engine::Component* component);
void PushOwned(lua_State* L, const BoundClass& cls, std::shared_ptr<void> value);
void PushObject(lua_State* L, const ScriptObject& o);
inline void Push(lua_State* L, const ScriptValue& v) {
  switch (v.index()) {
    case 1:
      lua_pushboolean(L, *std::get_if<bool>(&v));
      break;
    case 2:
      lua_pushnumber(L, *std::get_if<double>(&v));
      break;
    case 3: {
      const std::string& s = *std::get_if<std::string>(&v);
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case 4:
      PushObject(L, *std::get_if<ScriptObject>(&v));
      break;
    default:
      lua_pushnil(L);
  }
}
// The value at a stack slot as a ScriptValue (functions and tables give nil).
ScriptValue ToValue(lua_State* L, int i);
// The same, added to a list of results (numbers, the usual answer, without a detour).
inline void AppendValue(lua_State* L, int i, ScriptResults& out) {
  if (lua_type(L, i) == LUA_TNUMBER) {
    out.emplace_back(std::in_place_index<2>, lua_tonumber(L, i));
  } else {
    out.push_back(ToValue(L, i));
  }
}

// Reading one argument of a C++ type (the generic wrappers below).
template <class T>
struct Arg;
template <>
struct Arg<int> {
  static int Read(const Args& a, int i) { return a.Int(i, nullptr); }
};
template <>
struct Arg<std::int64_t> {
  static std::int64_t Read(const Args& a, int i) { return a.Long(i, nullptr); }
};
// Single-precision arguments are sizes, angles, alphas, times and rates: finite ones only.
template <>
struct Arg<float> {
  static float Read(const Args& a, int i) { return a.Finite(i, nullptr); }
};
template <>
struct Arg<double> {
  static double Read(const Args& a, int i) { return a.Number(i, nullptr); }
};
template <>
struct Arg<bool> {
  static bool Read(const Args& a, int i) { return a.Bool(i, nullptr); }
};
template <>
struct Arg<std::string_view> {
  static std::string_view Read(const Args& a, int i) { return a.Text(i, nullptr); }
};
template <>
struct Arg<std::string> {
  static std::string Read(const Args& a, int i) { return std::string(a.Text(i, nullptr)); }
};

// An enumeration the scripts pass as its number: ScriptEnum<E>::count values from 0.
template <class E>
struct ScriptEnum;
template <class E>
requires std::is_enum_v<E>
struct Arg<E> {
  static E Read(const Args& a, int i) {
    auto v = a.Whole<std::underlying_type_t<E>>(i, nullptr);
    if (v < 0 || v >= ScriptEnum<E>::count) a.failValue(i, nullptr, "one of the enumeration's values");
    return static_cast<E>(v);
  }
};
template <class E>
requires std::is_enum_v<E>
inline void Push(lua_State* L, E v) {
  lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::underlying_type_t<E>>(v)));
}

// A static C++ function bound as it is: each argument checked, the result pushed.
template <auto Fn>
struct Wrap;
template <class R, class... A, R (*Fn)(A...)>
struct Wrap<Fn> {
  static int Function(lua_State* L) {
    return Protect(L, [L] { return invoke(Args(L), std::index_sequence_for<A...>{}); });
  }

 private:
  template <std::size_t... I>
  static int invoke(const Args& a, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      Fn(Arg<std::decay_t<A>>::Read(a, static_cast<int>(I) + 1)...);
      return 0;
    } else {
      Push(a.L(), Fn(Arg<std::decay_t<A>>::Read(a, static_cast<int>(I) + 1)...));
      return 1;
    }
  }
};

// A member function of a bound class, called on the handle in slot 1.
template <auto Fn, const BoundClass& Cls, class T, class R, class... A>
struct MethodCall {
  static int Function(lua_State* L) {
    return Protect(L, [L] { return invoke(Args(L), std::index_sequence_for<A...>{}); });
  }

 private:
  template <std::size_t... I>
  static int invoke(const Args& a, std::index_sequence<I...>) {
    T* self = a.Self<T>(Cls);
    if constexpr (std::is_void_v<R>) {
      (self->*Fn)(Arg<std::decay_t<A>>::Read(a, static_cast<int>(I) + 2)...);
      return 0;
    } else {
      Push(a.L(), (self->*Fn)(Arg<std::decay_t<A>>::Read(a, static_cast<int>(I) + 2)...));
      return 1;
    }
  }
};
template <auto Fn, const BoundClass& Cls>
struct WrapMethod;
template <class T, class R, class... A, R (T::*Fn)(A...), const BoundClass& Cls>
struct WrapMethod<Fn, Cls> : MethodCall<Fn, Cls, T, R, A...> {};
template <class T, class R, class... A, R (T::*Fn)(A...) const, const BoundClass& Cls>
struct WrapMethod<Fn, Cls> : MethodCall<Fn, Cls, T, R, A...> {};

// A data member of a bound class as a property: the getter pushes it, the setter reads the new
// value as an argument of the member's type.
template <auto Member, const BoundClass& Cls>
struct Field;
template <class T, class V, V T::*Member, const BoundClass& Cls>
struct Field<Member, Cls> {
  static int Get(lua_State* L) {
    return Protect(L, [L] {
      Push(L, Args(L).Self<T>(Cls)->*Member);
      return 1;
    });
  }
  static int Set(lua_State* L) {
    return Protect(L, [L] {
      Args a(L);
      T* self = a.Self<T>(Cls);
      self->*Member = Arg<std::decay_t<V>>::Read(a, 2);
      return 0;
    });
  }
};

// Builds a global class table (static functions and properties with a dot) and, for classes
// with instances, the metatable of their handles (methods with a colon, properties by name).
// A parent's methods and properties are copied in, so the parent must be built first.
class ClassBuilder {
 public:
  ClassBuilder(lua_State* L, const BoundClass& cls);
  ClassBuilder(const ClassBuilder&) = delete;
  ClassBuilder& operator=(const ClassBuilder&) = delete;
  ~ClassBuilder();

  ClassBuilder& Static(const char* name, lua_CFunction f);
  // The getter is called with no arguments, the setter with the new value.
  ClassBuilder& StaticProperty(const char* name, lua_CFunction get, lua_CFunction set = nullptr);
  ClassBuilder& Constant(const char* name, std::string_view value);
  ClassBuilder& Constant(const char* name, double value);
  ClassBuilder& Method(const char* name, lua_CFunction f);
  // The getter is called with the handle, the setter with the handle and the new value.
  ClassBuilder& Property(const char* name, lua_CFunction get, lua_CFunction set = nullptr);
  // A data member as a property (Cls is the class being built).
  template <const BoundClass& Cls, auto Member>
  ClassBuilder& Field(const char* name) {
    return Property(name, lua::Field<Member, Cls>::Get, lua::Field<Member, Cls>::Set);
  }
  // A static property that holds whatever value the scripts store in it (nil at first); the
  // compiled code does not read it.
  ClassBuilder& Slot(const char* name);

 private:
  // The function as a closure whose upvalue names it ("Util.Md5") for its error texts.
  void pushNamed(lua_CFunction f, const char* name);

  lua_State* L_;
  const BoundClass& cls_;
  int base_;  // stack slot of the class table; the next four hold the instance tables
};

}  // namespace bingo::host::lua
