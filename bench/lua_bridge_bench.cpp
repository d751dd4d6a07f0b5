// Calls across the script bridge against the same calls made with the plain Lua C API on the
// same state: C++ to Lua through Util.CallFunction, and Lua to a bound C++ static.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <array>

#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "host/app_facade.h"
#include "host/lua_manager.h"
#include "host/util.h"

namespace {

using bingo::host::ScriptValue;

constexpr int kCallsPerLoop = 1000;

// A world with a registered LuaManager and the scripts the benchmarks call.
class BridgeScene {
 public:
  BridgeScene() {
    bingo::host::AppFacade::Restart();
    world_.createObject("GameMain")->markPersistent();
    lua_ = bingo::host::AppFacade::Instance().AddManager<bingo::host::LuaManager>("LuaManager");
    lua_->GetLuaState()->Run(R"(
      Bench = {}
      function Bench.Add(a, b) return a + b end
      function Bench.CallBound(n) local f = Util.Random for i = 1, n do f(1, 100) end end
      function Bench.CallPlain(n) local f = PlainRandom for i = 1, n do f(1, 100) end end
    )",
                             "bench");
    lua_pushcfunction(L(), plainRandom);
    lua_setglobal(L(), "PlainRandom");
  }
  ~BridgeScene() { bingo::host::AppFacade::Restart(); }
  lua_State* L() const { return lua_->GetLuaState()->L(); }

 private:
  // What a hand-written C API binding of the same static does.
  static int plainRandom(lua_State* L) {
    auto min = static_cast<std::int64_t>(luaL_checknumber(L, 1));
    auto max = static_cast<std::int64_t>(luaL_checknumber(L, 2));
    lua_pushnumber(L, static_cast<lua_Number>(bingo::host::Util::RandomInt(min, max)));
    return 1;
  }

  bingo::engine::World world_;
  bingo::host::LuaManager* lua_;
};

void BM_CppToLua_UtilCallFunction(benchmark::State& state) {
  BridgeScene scene;
  std::array<ScriptValue, 2> args{1.0, 2.0};
  for (auto _ : state) {
    auto results = bingo::host::Util::CallFunction("Bench", "Add", args);
    benchmark::DoNotOptimize(results);
  }
}
BENCHMARK(BM_CppToLua_UtilCallFunction);

void BM_CppToLua_PlainApi(benchmark::State& state) {
  BridgeScene scene;
  lua_State* L = scene.L();
  for (auto _ : state) {
    lua_getglobal(L, "Bench");
    lua_getfield(L, -1, "Add");
    lua_pushnumber(L, 1.0);
    lua_pushnumber(L, 2.0);
    lua_pcall(L, 2, 1, 0);
    double sum = lua_tonumber(L, -1);
    benchmark::DoNotOptimize(sum);
    lua_settop(L, 0);
  }
}
BENCHMARK(BM_CppToLua_PlainApi);

// The plain API doing what the bridge promises: a traceback handler, the module and function
// checked before the call, the results counted.
void BM_CppToLua_PlainApiChecked(benchmark::State& state) {
  BridgeScene scene;
  lua_State* L = scene.L();
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  int traceback = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_settop(L, 0);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, traceback);
    lua_getglobal(L, "Bench");
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "Add");
      if (lua_isfunction(L, -1)) {
        lua_pushnumber(L, 1.0);
        lua_pushnumber(L, 2.0);
        if (lua_pcall(L, 2, LUA_MULTRET, 1) == 0 && lua_gettop(L) >= 3) {
          double sum = lua_tonumber(L, 3);
          benchmark::DoNotOptimize(sum);
        }
      }
    }
    lua_settop(L, 0);
  }
}
BENCHMARK(BM_CppToLua_PlainApiChecked);

void runLoop(benchmark::State& state, const char* function) {
  BridgeScene scene;
  lua_State* L = scene.L();
  for (auto _ : state) {
    lua_getglobal(L, "Bench");
    lua_getfield(L, -1, function);
    lua_pushnumber(L, kCallsPerLoop);
    lua_pcall(L, 1, 0, 0);
    lua_settop(L, 0);
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

// Per item: one call from Lua of a bound static with two arguments.
void BM_LuaToCpp_BoundStatic(benchmark::State& state) {
  runLoop(state, "CallBound");
}
BENCHMARK(BM_LuaToCpp_BoundStatic);

void BM_LuaToCpp_PlainApi(benchmark::State& state) {
  runLoop(state, "CallPlain");
}
BENCHMARK(BM_LuaToCpp_PlainApi);

}  // namespace
