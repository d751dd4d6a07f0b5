#include "host/lua_state.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "host/lua/lua_binding.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace bingo::host {

namespace {

const char kOwnerKey = 0;    // address used as the registry key of the owning LuaState
const char kStopMarker = 0;  // address raised as the value of a requested stop

int traceback(lua_State* L) {
  if (lua_touserdata(L, 1) == &kStopMarker) return 1;
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

int unavailableModule(lua_State* L) {
  return luaL_error(L, "module '%s' is not available in this build", lua_tostring(L, lua_upvalueindex(1)));
}

void preloadUnavailable(lua_State* L, const char* name) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushstring(L, name);
  lua_pushcclosure(L, unavailableModule, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 2);
}

// Opens a module the way require would and stores it in package.loaded under its name.
void openModule(lua_State* L, lua_CFunction open, const char* name) {
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

int protectedGet(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// load and loadstring with the mode forced to text: precompiled chunks are not checked by the
// runtime and crafted ones can break out of it. Upvalue 1 is the library's own load.
int textOnlyLoad(lua_State* L) {
  if (lua_gettop(L) < 3) lua_settop(L, 3);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void restrictLibraries(lua_State* L) {
  lua_getglobal(L, "load");
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, textOnlyLoad, 1);
  lua_setglobal(L, "load");
  lua_pushcclosure(L, textOnlyLoad, 1);
  lua_setglobal(L, "loadstring");
  // ffi reaches raw memory; the scripts' libraries do without it.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushnil(L);
  lua_setfield(L, -2, "ffi");
  lua_pop(L, 2);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushnil(L);
  lua_setfield(L, -2, "ffi");
  lua_pop(L, 1);
  // These reach past locked metatables and into the closures of the bindings.
  lua_getglobal(L, "debug");
  for (const char* name :
       {"getregistry", "getmetatable", "setmetatable", "getupvalue", "setupvalue", "upvaluejoin"}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

}  // namespace

std::string QuoteForLog(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // inside a character
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void* LuaState::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* state = static_cast<LuaState*>(self);
  const std::int64_t grows =
      static_cast<std::int64_t>(newSize) - static_cast<std::int64_t>(block ? oldSize : 0);
  if (grows > 0 && state->allocated_ + grows > kMemoryLimit) return nullptr;
  void* result = state->runtimeAlloc_(state->runtimeAllocData_, block, oldSize, newSize);
  if (result || newSize == 0) state->allocated_ += grows;
  return result;
}

LuaState::LuaState() : L_(luaL_newstate()), alive_(std::make_shared<bool>(true)) {
  if (!L_) throw std::runtime_error("cannot create the script state (out of memory)");
  runtimeAlloc_ = lua_getallocf(L_, &runtimeAllocData_);
  lua_setallocf(L_, allocate, this);
  // The references of every call come first, so that they are the registry's smallest indexes,
  // which it keeps in its array part: reading one is then an index, not a hash look-up.
  lua_pushcfunction(L_, traceback);
  tracebackRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  auto reserve = [this](Name& name) {
    lua_pushboolean(L_, 0);
    name.ref = luaL_ref(L_, LUA_REGISTRYINDEX);
  };
  for (Name& step : steps_) reserve(step);
  for (NamePair& pair : pairs_) {
    reserve(pair.module);
    reserve(pair.function);
  }
  luaL_openlibs(L_);
  lua_pushlightuserdata(L_, const_cast<char*>(&kOwnerKey));
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);

  preloadUnavailable(L_, "pb");
  preloadUnavailable(L_, "sproto.core");
  preloadUnavailable(L_, "protobuf.c");
  openModule(L_, luaopen_lpeg, "lpeg");
  openModule(L_, luaopen_bit, "bit");
  openModule(L_, luaopen_socket_core, "socket.core");
  openModule(L_, luaopen_cjson, "cjson");
  openModule(L_, luaopen_cjson_safe, "cjson.safe");
  restrictLibraries(L_);
  lua_settop(L_, 0);
}

LuaState::~LuaState() {
  *alive_ = false;
  closing_ = true;  // finalizers run by the close call nothing back into the scripts
  // The runtime frees its own allocator's memory at close only when it is still the state's
  // allocator; nothing needs counting any more.
  lua_setallocf(L_, runtimeAlloc_, runtimeAllocData_);
  lua_close(L_);
}

bool LuaState::refuseEntry() {
  if (!closing_) nestingRefused = true;
  return false;
}

LuaState* LuaState::Of(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* owner = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return owner;
}

int LuaState::RaiseStop(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kStopMarker));
  return lua_error(L);
}

bool LuaState::IsStop(lua_State* L, int index) {
  return lua_touserdata(L, index) == &kStopMarker;
}

namespace {

// The error of a failed call as logged: a memory error says which limit it hit.
std::string errorText(lua_State* L, int status) {
  std::size_t n = 0;
  const char* text = lua_tolstring(L, -1, &n);
  std::string message = text ? std::string(text, n) : std::string("(no error message)");
  if (status == LUA_ERRMEM)
    message = "the scripts' memory limit of " + std::to_string(LuaState::kMemoryLimit >> 20) +
              " MiB was reached (" + message + ")";
  return QuoteForLog(message, kMessageQuote);
}

}  // namespace

bool LuaState::PCall(int nargs, int nresults, std::string* error) {
  int base = lua_gettop(L_) - nargs;  // the function's slot
  if (!Enter()) {
    lua_settop(L_, base - 1);
    if (error) *error = closing_ ? "the script state is closed" : "too many nested calls into the scripts";
    return false;
  }
  lua_rawgeti(L_, LUA_REGISTRYINDEX, tracebackRef_);
  lua_insert(L_, base);
  int status = lua_pcall(L_, nargs, nresults, base);
  Leave();
  if (status != 0 && IsStop(L_, -1)) {
    lua_settop(L_, base - 1);
    if (error) *error = "stopped";
    return false;
  }
  if (status != 0) {
    ++errors_;
    std::string message = errorText(L_, status);
    lua_settop(L_, base - 1);
    engine::logLine(engine::LogLevel::Error, ">>>>>【Lua】" + message);
    if (error) *error = std::move(message);
    if (status == LUA_ERRMEM) FullGC();
    return false;
  }
  lua_remove(L_, base);
  return true;
}

bool LuaState::Load(lua_State* L, std::string_view code, const std::string& chunkName, std::string* error) {
  // Text only: precompiled chunks are not checked by the runtime and could break its memory.
  std::string name = "@" + chunkName;
  if (luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t") != 0) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot load " + chunkName;
    lua_pop(L, 1);
    ++errors_;
    engine::logLine(engine::LogLevel::Error, ">>>>>【Lua】" + message);
    if (error) *error = std::move(message);
    return false;
  }
  return true;
}

bool LuaState::Run(std::string_view code, const std::string& chunkName, std::string* error) {
  if (!Load(code, chunkName, error)) return false;
  return PCall(0, 0, error);
}

// The traceback handler is at base + 1 and the function at `function`, the top; slots between
// them stay until the end.
// Every path returns the one result list, so that it is built in the caller's place.
ScriptResults LuaState::callPushedFunction(int base, int function, std::span<const ScriptValue> args) {
  ScriptResults results;
  if (!Enter()) [[unlikely]] {
    lua_settop(L_, base);
    return results;
  }
  for (const ScriptValue& a : args) lua::Push(L_, a);
  int status = lua_pcall(L_, static_cast<int>(args.size()), LUA_MULTRET, base + 1);
  Leave();
  if (status != 0) [[unlikely]] {
    if (!IsStop(L_, -1)) {
      ++errors_;
      engine::logLine(engine::LogLevel::Error, ">>>>>【Lua】" + errorText(L_, status));
    }
    lua_settop(L_, base);
    if (status == LUA_ERRMEM) FullGC();
    return results;
  }
  int top = lua_gettop(L_);
  for (int i = function; i <= top; ++i) lua::AppendValue(L_, i, results);
  lua_settop(L_, base);
  return results;
}

ScriptResults LuaState::call(std::string_view module, std::string_view function,
                             const std::span<const ScriptValue>& args, bool logMissing) {
  int base = lua_gettop(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, tracebackRef_);
  NamePair& names = pairFor(module, function);
  if (getField(LUA_GLOBALSINDEX, names.module.ref) == LUA_TTABLE &&
      getField(base + 2, names.function.ref) == LUA_TFUNCTION)
    return callPushedFunction(base, base + 3, args);
  lua_settop(L_, base);
  if (logMissing)
    engine::logLine(engine::LogLevel::Error,
                    ">>>>>【Lua】function not found: " + QuoteForLog(module, kNameQuote) + "." +
                        QuoteForLog(function, kNameQuote));
  return {};
}

ScriptResults LuaState::CallDotted(std::string_view dottedName, std::span<const ScriptValue> args) {
  int base = lua_gettop(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, tracebackRef_);
  lua_pushvalue(L_, LUA_GLOBALSINDEX);
  std::string_view rest = dottedName;
  bool found = !rest.empty();
  while (found && !rest.empty()) {
    std::size_t dot = rest.find('.');
    std::string_view step = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    if (!lua_istable(L_, -1) || step.empty()) {
      found = false;
      break;
    }
    getField(lua_gettop(L_), stepRef(step));
    lua_remove(L_, -2);
  }
  if (found && lua_isfunction(L_, -1)) return callPushedFunction(base, base + 2, args);
  lua_settop(L_, base);
  engine::logLine(engine::LogLevel::Error,
                  ">>>>>【Lua】function not found: " + QuoteForLog(dottedName, kNameQuote));
  return {};
}

namespace {

// Equal texts of equal length. Names are short, and a library call would cost more than the
// comparison: words at a time, the last word overlapping the one before, with no byte loop
// from 4 bytes on.
template <class Word>
Word load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
[[gnu::always_inline]] inline bool sameText(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (load<std::uint64_t>(a + i) != load<std::uint64_t>(b + i)) return false;
    }
    return load<std::uint64_t>(a + n - 8) == load<std::uint64_t>(b + n - 8);
  }
  if (n >= 4) {
    return ((load<std::uint32_t>(a) ^ load<std::uint32_t>(b)) |
            (load<std::uint32_t>(a + n - 4) ^ load<std::uint32_t>(b + n - 4))) == 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

// The same name as the one kept in `slot`, read from the same place.
[[gnu::always_inline]] inline bool holds(const char* data, const std::string& text, std::string_view name) {
  return data == name.data() && text.size() == name.size() && sameText(text.data(), name.data(), name.size());
}

// Kept apart from the look-ups so that their common path stays short.
[[gnu::noinline]] int LuaState::nameRef(Name& slot, std::string_view name) {
  lua_pushlstring(L_, name.data(), name.size());
  lua_rawseti(L_, LUA_REGISTRYINDEX, slot.ref);
  slot.filled = true;
  slot.data = name.data();
  slot.text.assign(name);
  return slot.ref;
}

int LuaState::stepRef(std::string_view name) {
  auto address = reinterpret_cast<std::uintptr_t>(name.data());
  Name& slot = steps_[((address >> 3) ^ (address >> 9) ^ name.size()) % kStepSlots];
  return slot.filled && holds(slot.data, slot.text, name) ? slot.ref : nameRef(slot, name);
}

[[gnu::always_inline]] inline LuaState::NamePair& LuaState::pairFor(std::string_view module,
                                                                    std::string_view function) {
  auto m = reinterpret_cast<std::uintptr_t>(module.data());
  auto f = reinterpret_cast<std::uintptr_t>(function.data());
  NamePair& pair = pairs_[((m >> 3) ^ (f >> 4) ^ (m >> 9) ^ function.size()) % kPairSlots];
  if (!pair.module.filled || !holds(pair.module.data, pair.module.text, module) ||
      !holds(pair.function.data, pair.function.text, function)) [[unlikely]] {
    nameRef(pair.module, module);
    nameRef(pair.function, function);
  }
  return pair;
}

// A raw hit is the answer; a miss in a table with a metatable is looked up again through its
// metamethods inside a protected call, so that a failing __index is only a missing value.
[[gnu::always_inline]] inline int LuaState::getField(int table, int keyRef) {
  lua_rawgeti(L_, LUA_REGISTRYINDEX, keyRef);
  lua_rawget(L_, table);
  int type = lua_type(L_, -1);
  if (type != LUA_TNIL || !lua_getmetatable(L_, table)) return type;
  lua_pop(L_, 2);
  if (!Enter()) {
    lua_pushnil(L_);
    return LUA_TNIL;
  }
  lua_pushcfunction(L_, protectedGet);
  lua_pushvalue(L_, table);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, keyRef);
  int status = lua_pcall(L_, 2, 1, 0);
  Leave();
  if (status != 0) {
    lua_pop(L_, 1);
    lua_pushnil(L_);
  }
  return lua_type(L_, -1);
}

void LuaState::FullGC() {
  lua_gc(L_, LUA_GCCOLLECT, 0);
}

}  // namespace bingo::host
