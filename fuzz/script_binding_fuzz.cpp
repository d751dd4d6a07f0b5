// Random sequences of binding calls. The input is decoded into a generated script: each step
// calls one bound static, method or property of the script API with arguments drawn from a pool
// of hostile values (NaN, infinities, huge and negative numbers, long texts, foreign userdata,
// coroutines, handles of every kind, destroyed objects), each call in its own pcall, with frames
// run between the chunks. A fresh client script state serves each input.
#include <lua.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "host/app_facade.h"
#include "host/lua_manager.h"
#include "host/panel_manager.h"
#include "host/timer_manager.h"

namespace {

// The values the calls take, by index into V.
constexpr const char* kPrelude = R"(
local go = SceneObject.Find("GameMain")
local made = SceneObject.New and SceneObject.New("Fuzzed") or go
local gone = SceneObject.New and SceneObject.New("Gone")
if gone then SceneObject.Destroy(gone) end
V = { n = 0 }
local function add(v) V.n = V.n + 1; V[V.n] = v end
for _, v in ipairs({ 0, 1, -1, 0.5, 2 ^ 31, -2 ^ 31, 2 ^ 53, 1e308, math.huge, -math.huge }) do add(v) end
add(0 / 0)
for _, v in ipairs({ "", "x", "GameMain", "Logic/Game", "../../etc/passwd", "Main", "%s%n", string.rep("z", 70000) }) do add(v) end
add(true); add(false); add({}); add({ x = 1, y = 2, r = 1, g = 0, b = 0, a = 1 }); add(function() return 1 end)
add(function() error("fuzzed callback") end); add(io.stdout); add(newproxy(true)); add(coroutine.create(function() end))
add(go); add(made); add(gone or go)
for i = 0, go.componentCount - 1 do add(go:GetComponentAt(i)) end
)";

struct Callable {
  std::string code;  // a Lua expression of the function to call, with `self` where a handle goes
  bool method = false;
};

// Every static of every class table, and the methods, getters and setters of every handle class.
std::vector<Callable> collectCallables(lua_State* L) {
  std::vector<Callable> out;
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX)) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && lua_getmetatable(L, -1)) {
      lua_pop(L, 1);
      std::string cls = lua_tostring(L, -2);
      lua_pushnil(L);
      while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
          out.push_back({cls + "." + lua_tostring(L, -2)});
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX)) {
    if (lua_type(L, -2) == LUA_TSTRING && std::string(lua_tostring(L, -2)).rfind("bingo.class:", 0) == 0) {
      for (const char* table : {"__methods", "__getters", "__setters"}) {
        lua_getfield(L, -1, table);
        if (lua_istable(L, -1)) {
          lua_pushnil(L);
          while (lua_next(L, -2)) {
            if (lua_type(L, -2) == LUA_TSTRING) {
              std::string name = lua_tostring(L, -2);
              if (table == std::string("__methods")) {
                out.push_back({"self." + name, true});
              } else if (table == std::string("__getters")) {
                out.push_back({"function(self) return self." + name + " end", true});
              } else {
                out.push_back({"function(self, v) self." + name + " = v end", true});
              }
            }
            lua_pop(L, 1);
          }
        }
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
  }
  std::sort(out.begin(), out.end(), [](const Callable& a, const Callable& b) { return a.code < b.code; });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Callable& a, const Callable& b) { return a.code == b.code; }),
            out.end());
  return out;
}

// One step from three input bytes and up to three argument bytes.
std::string generate(const std::vector<Callable>& callables, const std::uint8_t* data, std::size_t size) {
  std::string script;
  std::size_t i = 0;
  while (i + 2 < size) {
    const Callable& c = callables[(data[i] | (data[i + 1] << 8)) % callables.size()];
    int argc = data[i + 2] % 4;
    i += 3;
    std::vector<std::string> args;
    for (int k = 0; k < argc && i < size; ++k, ++i)
      args.push_back("V[" + std::to_string(data[i] % 64 + 1) + "]");
    std::string list;
    for (std::size_t k = c.method ? 1 : 0; k < args.size(); ++k) list += ", " + args[k];
    if (c.method) {
      std::string self = args.empty() ? "V[1]" : args[0];
      script += "pcall(function(self, ...) return (" + c.code + ")(self, ...) end, " + self + list + ")\n";
    } else {
      script += "pcall(" + c.code + list + ")\n";
    }
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bingo;
  host::AppFacade::Restart();
  {
    engine::World world;
    engine::SceneObject* gameMain = world.createObject("GameMain");
    gameMain->markPersistent();
    gameMain->addComponent<foundation::BasicEventsDispatcher>();
    auto* lua = host::AppFacade::Instance().AddManager<host::LuaManager>("LuaManager");
    host::AppFacade::Instance().AddManager<host::TimerManager>("TimeManager");
    host::AppFacade::Instance().AddManager<host::PanelManager>("PanelManager");
    host::LuaState* state = lua->GetLuaState();
    if (state && state->Run(kPrelude, "prelude")) {
      std::vector<Callable> callables = collectCallables(state->L());
      std::string script = generate(callables, data, size);
      state->Run(script, "fuzzed");
      for (int frame = 0; frame < 3; ++frame) world.tick(1.0f / 60.0f);
    }
  }
  host::AppFacade::Restart();
  return 0;
}
