/*
 * Registers the static Util functions and properties for scripts: module calls, number conversion,
 * random numbers, hashing, file text, scene lookups, logging and environment queries. Functions
 * with directly convertible arguments are wrapped as they are. The hand-written ones deal with
 * variable argument lists, an optional callback, numbers given as text, or arguments that need a
 * conversion first; they run inside Protect and return the number of values they pushed.
 */
#include <lua.hpp>

#include <cmath>
#include <cstdlib>

#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/util.h"

namespace bingo::host::lua {

namespace {

const BoundClass kUtilClass{"Util"};

// Collects the arguments from slot `first` to the last one. A call with fewer arguments never
// enters the loop and gives an empty list.
std::vector<ScriptValue> valuesFrom(const Args& a, int first) {
  std::vector<ScriptValue> values;
  for (int i = first; i <= a.count(); ++i) values.push_back(a.Value(i, "arg"));
  return values;
}

// The returned count tells Lua how many stack values are results, so a script receives them as
// multiple returns, or none for an empty list.
int pushAll(lua_State* L, const ScriptResults& values) {
  for (const ScriptValue& v : values) Push(L, v);
  return static_cast<int>(values.size());
}

int CallFunction(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string module(a.Text(1, "module"));
    std::string func(a.Text(2, "func"));
    // Slots 1 and 2 hold the names, so forwarding starts at 3: CallFunction("m", "f", 7, 8) passes
    // on 7 and 8.
    return pushAll(L, Util::CallFunction(module, func, valuesFrom(a, 3)));
  });
}

int CallFunctionMain(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string module(a.Text(1, "module"));
    std::string fname(a.Text(2, "fname"));
    LuaFunction func = a.Function(3, "func", true);
    // Stays empty when no callback was given, so the receiver can tell that nobody waits for
    // results. Otherwise the lambda holds its own copy of `func`, which keeps the registry
    // reference until the lambda is destroyed.
    std::function<void(std::vector<ScriptValue>)> done;
    if (func)
      done = [func](std::vector<ScriptValue> results) { func.Call(std::span<const ScriptValue>(results)); };
    Util::CallFunctionMain(std::move(module), std::move(fname), std::move(done), valuesFrom(a, 4));
    return 0;
  });
}

// A number, or a text that holds one.
double numberOf(const Args& a, int i) {
  if (lua_type(a.L(), i) == LUA_TSTRING) {
    std::string text(a.Text(i, "o"));
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The parse must end at the terminator: "12" passes, while "12abc" stops at 'a' and fails. An
    // empty text needs its own test, because there the end pointer also rests on the terminator.
    if (text.empty() || *end != '\0') a.failValue(i, "o", "a number or a text holding one");
    return v;
  }
  return a.Number(i, "o");
}

int Int(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto v = Util::Int(numberOf(a, 1));
    // An empty result becomes an argument error, so the script never receives a wrapped or
    // truncated number.
    if (!v) a.failValue(1, "o", "a number within the 32-bit range");
    Push(L, *v);
    return 1;
  });
}

int Long(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto v = Util::Long(numberOf(a, 1));
    if (!v) a.failValue(1, "o", "a number within the 64-bit range");
    Push(L, *v);
    return 1;
  });
}

int Float(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, Util::Float(numberOf(a, 1)));
    return 1;
  });
}

int Random(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    double min = a.Number(1, "min");
    double max = a.Number(2, "max");
    // Whole bounds (exactly representable ones) choose the integer form; no math library calls.
    constexpr double kExact = 9.0e15;
    // This test must come before `whole`, since casting a double outside the int64 range is
    // undefined. Comparisons with NaN are false, so NaN never reaches the cast either. The limit
    // lies just below 2^53, about 9.007e15, up to which a double holds each integer exactly.
    bool inRange = min > -kExact && min < kExact && max > -kExact && max < kExact;
    auto whole = [](double v) { return v == static_cast<double>(static_cast<std::int64_t>(v)); };
    // Random(1, 10) takes the integer form and Random(0, 0.5) the real one. Random(0, 1) also has
    // whole bounds, so it gives an integer; a script that wants a fraction needs a bound that is
    // not whole.
    if (inRange && whole(min) && whole(max)) {
      lua_pushnumber(L, static_cast<lua_Number>(
                            Util::RandomInt(static_cast<std::int64_t>(min), static_cast<std::int64_t>(max))));
    } else {
      lua_pushnumber(L, Util::RandomReal(min, max));
    }
    return 1;
  });
}

int Md5file(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Util::Md5file(std::string(Args(L).Text(1, "file"))));
    return 1;
  });
}

int GetFileText(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Util::GetFileText(std::string(Args(L).Text(1, "path"))));
    return 1;
  });
}

int Child(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, Util::Child(a.Object(1, "go"), a.Text(2, "subnode")));
    return 1;
  });
}

int Peer(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, Util::Peer(a.Object(1, "go"), a.Text(2, "subnode")));
    return 1;
  });
}

int ClearChild(lua_State* L) {
  return Protect(L, [L] {
    Util::ClearChild(Args(L).Object(1, "go"));
    return 0;
  });
}

}  // namespace

// The last five entries are static properties with a getter and no setter; the others are
// functions that scripts call.
void RegisterUtil(lua_State* L) {
  ClassBuilder(L, kUtilClass)
      .Static("CallFunction", CallFunction)
      .Static("CallFunctionMain", CallFunctionMain)
      .Static("ClearMemory", Wrap<&Util::ClearMemory>::Function)
      .Static("Md5", Wrap<&Util::Md5>::Function)
      .Static("Md5file", Md5file)
      .Static("GetFileText", GetFileText)
      .Static("Int", Int)
      .Static("Long", Long)
      .Static("Float", Float)
      .Static("Random", Random)
      .Static("Uid", Wrap<&Util::Uid>::Function)
      .Static("GetTime", Wrap<&Util::GetTime>::Function)
      .Static("Child", Child)
      .Static("Peer", Peer)
      .Static("ClearChild", ClearChild)
      .Static("Log", Wrap<&Util::Log>::Function)
      .Static("LogError", Wrap<&Util::LogError>::Function)
      .StaticProperty("NetAvailable", Wrap<&Util::NetAvailable>::Function)
      .StaticProperty("IsWifi", Wrap<&Util::IsWifi>::Function)
      .StaticProperty("DataPath", Wrap<&Util::DataPath>::Function)
      .StaticProperty("AppContentPath", Wrap<&Util::AppContentPath>::Function)
      .StaticProperty("GetRelativePathFile", Wrap<&Util::GetRelativePathFile>::Function);
}

}  // namespace bingo::host::lua
