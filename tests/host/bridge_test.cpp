// The script bridge: calls by name, the queued form, Util's conversions, the timer, the loader.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <fstream>

#include "host/lua_script_layer.h"
#include "host/timer_manager.h"
#include "tests/host/host_fixture.h"

namespace bingo::host::testing {
namespace {

// Drives the script bridge against a real Lua state. A test loads a chunk with Run, calls into it
// from C++ through Util, the manager or ScriptContract, and checks the answers, the captured log
// and often the height of the Lua stack. The base fixture restarts the facade before the manager
// is added here, so Util's static calls and `lua` reach the same state. Queued calls and timers
// need frames, which the tests supply with frameLog or world.tick. The facade hands out `lua` as a
// plain pointer, so a test that removes the manager must not use it afterwards.
class BridgeTest : public HostFixture {
 protected:
  BridgeTest() : lua(AddLuaManager()) {}
  LuaManager* lua;
};

TEST_F(BridgeTest, CallFunctionGivesTheResultsOrNothingForAMissingFunction) {
  Run(lua,
      "M = {} function M.Add(a, b) return a + b, 'sum' end M.Inner = {Deep = function() return true end}");
  // Numbers cross the bridge as double in both directions, and a function's several results come
  // back in order: 2.0 + 3.0 gives 5.0 at index 0 and the text at index 1.
  auto results = Util::CallFunction("M", "Add", std::vector<ScriptValue>{2.0, 3.0});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(std::get<double>(results[0]), 5.0);
  EXPECT_EQ(std::get<std::string>(results[1]), "sum");
  EXPECT_EQ(std::get<bool>(lua->CallFunction("M.Inner.Deep").at(0)), true);

  // More answers than are kept in place, and the list surviving a move and a copy.
  Run(lua, "function M.Many() return 1, 'b', true, nil, M end");
  ScriptResults many = Util::CallFunction("M", "Many");
  ScriptResults moved = std::move(many);
  std::vector<ScriptValue> copied = moved;
  ASSERT_EQ(copied.size(), 5u);
  EXPECT_EQ(std::get<std::string>(copied[1]), "b");
  // The nil sits in the middle of the results and must hold its place. If it were dropped or ended
  // the list, the size would not be 5 and later values would shift.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(copied[3]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(copied[4]));  // a table is no value here

  // A name in a reused buffer is read anew: the same address with another text calls another.
  Run(lua, "N = {Add = function() return 'N' end}");
  std::string name = "M";
  EXPECT_EQ(Util::CallFunction(name, "Add", std::vector<ScriptValue>{1.0, 1.0}).size(), 2u);
  // Overwriting one character in place keeps the string's address and length, so a lookup
  // remembered by pointer alone would still call M.Add.
  name[0] = 'N';
  EXPECT_EQ(std::get<std::string>(Util::CallFunction(name, "Add").at(0)), "N");

  // Three ways to miss: a known module without the function, an unknown module, and an empty
  // function name. The first element is spelled as std::pair because the braced ones after it
  // cannot fix the list's type by themselves.
  for (auto [module, function] : {std::pair{"M", "Missing"}, {"Nobody", "Add"}, {"M", ""}}) {
    EXPECT_TRUE(Util::CallFunction(module, function).empty()) << module << "." << function;
  }
  EXPECT_TRUE(LogHas("function not found: M.Missing"));
  // M.Add is a function, so the path asks for a field of something that is no table. That has to
  // end as a missing function, not as a Lua error.
  EXPECT_TRUE(lua->CallFunction("M.Add.x").empty());
  EXPECT_EQ(lua_gettop(lua->GetLuaState()->L()), 0);  // nothing left behind on the stack
}

TEST_F(BridgeTest, ManyNamesShareTheKeptNamesWithoutMixingThemUp) {
  // More module and function names than the bridge keeps: every call still reaches its own.
  Run(lua,
      "for i = 1, 300 do _G['M' .. i] = {F = function() return i end, ['G' .. i] = function() return -i end} "
      "end");
  // Index i - 1 holds the names for i, so modules[6] is "M7" and functions[6] is "G7".
  std::vector<std::string> modules, functions;
  for (int i = 1; i <= 300; ++i) {
    modules.push_back("M" + std::to_string(i));
    functions.push_back("G" + std::to_string(i));
  }
  // The second round asks for the early names again after 300 others have passed through, when a
  // kept entry may have been replaced.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i <= 300; ++i) {
      auto plain = Util::CallFunction(modules[i - 1], "F");
      auto own = Util::CallFunction(modules[i - 1], functions[i - 1]);
      ASSERT_EQ(plain.size(), 1u) << i;
      ASSERT_EQ(own.size(), 1u) << i;
      // F gives i and G gives -i, so a mix-up of modules shows as a wrong magnitude and a mix-up
      // of functions as a wrong sign.
      EXPECT_EQ(std::get<double>(plain[0]), i);
      EXPECT_EQ(std::get<double>(own[0]), -i);
    }
  }
  // Long names (compared a word at a time) that differ only in their last character.
  Run(lua,
      "LongModuleNameForTheBridge_a = {F = function() return 'a' end} "
      "LongModuleNameForTheBridge_b = {F = function() return 'b' end}");
  std::string name = "LongModuleNameForTheBridge_a";
  EXPECT_EQ(std::get<std::string>(Util::CallFunction(name, "F").at(0)), "a");
  // The name has 28 characters, which is three words of eight bytes and a rest of four. The
  // changed character lies in that rest, so a comparison of full words alone would take both names
  // for the same.
  name.back() = 'b';
  EXPECT_EQ(std::get<std::string>(Util::CallFunction(name, "F").at(0)), "b");
  EXPECT_EQ(lua_gettop(lua->GetLuaState()->L()), 0);
}

TEST_F(BridgeTest, AFailingScriptFunctionIsLoggedWithItsTracebackAndGivesNothing) {
  Run(lua, "M = {} function M.Fail() error('boom') end");
  // The error is caught inside the call. The caller gets the same empty list as for a missing
  // function, and only the log tells the two cases apart.
  EXPECT_TRUE(Util::CallFunction("M", "Fail").empty());
  EXPECT_TRUE(LogHas("boom"));
  EXPECT_TRUE(LogHas("stack traceback"));
  // The failing path has more to clean up than a normal return, as an error value takes the place
  // of the results.
  EXPECT_EQ(lua_gettop(lua->GetLuaState()->L()), 0);
}

TEST_F(BridgeTest, ModuleLookupThroughAFailingIndexIsAMissingFunction) {
  // From here on, reading an undeclared global runs script code that raises. The bridge's own
  // lookup of the module name meets that error and must contain it.
  Run(lua, "setmetatable(_G, {__index = function(_, k) error('strict: ' .. k) end})");
  EXPECT_TRUE(Util::CallFunction("Undeclared", "F").empty());
  EXPECT_TRUE(LogHas("function not found: Undeclared.F"));
}

TEST_F(BridgeTest, WithoutALuaManagerCallsAreNoOpsAndTheQueuedCallbackGetsNothing) {
  // Nothing below touches `lua`, since its manager has been taken out of the facade.
  AppFacade::Instance().RemoveManager("LuaManager");
  EXPECT_TRUE(Util::CallFunction("Game", "OnInitOK").empty());
  bool called = false;
  // The callback still has to run, with an empty list, so that a caller waiting for an answer is
  // not left hanging.
  Util::CallFunctionMain("Game", "X", [&](std::vector<ScriptValue> r) {
    called = true;
    EXPECT_TRUE(r.empty());
  });
  frameLog();
  EXPECT_TRUE(called);
}

TEST_F(BridgeTest, QueuedCallsRunWhenTheMainThreadQueueIsDrained) {
  Run(lua, "Q = {n = 0} function Q.Bump(by) Q.n = Q.n + by return Q.n end");
  std::vector<std::string> answers;
  Util::CallFunctionMain(
      "Q", "Bump",
      [&](std::vector<ScriptValue> r) { answers.push_back(std::to_string(std::get<double>(r.at(0)))); },
      {2.0});
  // This form passes one text and answers with one text. A missing function gives an empty text,
  // so the brackets close directly around it as "[]".
  Util::CallFunctionMainTS1(
      "Q", "Missing", [&](std::string text) { answers.push_back("[" + text + "]"); }, "x");
  // Nothing may run at the time of queueing; both answers arrive in the frame that follows, in the
  // order of the calls.
  EXPECT_TRUE(answers.empty());
  frameLog();
  ASSERT_EQ(answers.size(), 2u);
  // std::to_string(2.0) gives "2.000000", hence the comparison of the first character only.
  EXPECT_EQ(answers[0].substr(0, 1), "2");
  EXPECT_EQ(answers[1], "[]");
}

TEST_F(BridgeTest, UtilConversions) {
  // 2.125 and 2.375 are exact in binary and lie halfway between two hundredths, so they show that
  // ties go to the even digit: 2.12 and 2.38. The double for -1.005 is slightly nearer to -1.0
  // than to -1.01.
  struct FloatCase {
    double in, out;
  } floats[] = {{2.125, 2.12}, {2.375, 2.38}, {0.1, 0.1}, {-1.005, -1.0}, {3.0, 3.0}};
  for (auto c : floats) EXPECT_EQ(Util::Float(c.in), c.out) << c.in;
  // The id is what follows the last underscore. Without an underscore the whole text is the id,
  // and with one at the very end the id is empty.
  EXPECT_EQ(Util::Uid("user_12_345"), "345");
  EXPECT_EQ(Util::Uid("12345"), "12345");
  EXPECT_EQ(Util::Uid("trailing_"), "");
  // Ties go to the even number here too: 2.5 becomes 2, while 3.5 becomes 4.
  EXPECT_EQ(Util::Int(2.5), 2);
  EXPECT_EQ(Util::Int(3.5), 4);
  // The smallest 32-bit value is still accepted, and 2147483648, one above the largest, gives no
  // value instead of wrapping round.
  EXPECT_EQ(Util::Int(-2147483648.0), -2147483648LL);
  EXPECT_FALSE(Util::Int(2147483648.0));
  EXPECT_FALSE(Util::Long(1e300));
  EXPECT_EQ(Util::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Util::Md5file((dir / "missing").string()), "");
  // The upper bound is exclusive. 200 draws make it very unlikely that a range including 5 would
  // pass unnoticed.
  for (int i = 0; i < 200; ++i) {
    auto v = Util::RandomInt(3, 5);
    EXPECT_TRUE(v == 3 || v == 4) << v;
  }
  // An empty range gives back its lower bound.
  EXPECT_EQ(Util::RandomInt(5, 5), 5);
  auto now = Util::GetTime();
  // A clock counting seconds since the Unix epoch has ten digits and would fail against this bound
  // of thirteen.
  EXPECT_GT(now, 1700000000000LL);
  // Both folders end in a slash, and callers rely on it when they append a relative name directly.
  EXPECT_EQ(Util::DataPath(), (dir / "data").string() + "/vesper_framework/");
  EXPECT_EQ(Util::AppContentPath(), (dir / "app").string() + "/StreamingAssets/");
}

// A timer target that counts its runs and can run a callback within the run, so that a test can
// change the timer list while it is being walked.
class CountingTarget final : public ITimerBehaviour {
 public:
  explicit CountingTarget(std::function<void()> onRun = {}) : onRun_(std::move(onRun)) {}
  void TimerUpdate() override {
    ++runs;
    // The callback is optional, and calling an empty std::function would throw.
    if (onRun_) onRun_();
  }
  int runs = 0;

 private:
  std::function<void()> onRun_;
};

TEST_F(BridgeTest, TimerRunsEverySecondAndStopKeepsTheTickEvenAfterResume) {
  auto* timers = AppFacade::Instance().AddManager<TimerManager>("TimeManager");
  auto target = std::make_shared<CountingTarget>();
  auto info = std::make_shared<TimerInfo>("Counter", target);
  timers->AddTimerEvent(info);
  timers->AddTimerEvent(info);  // present already: not added twice
  EXPECT_EQ(timers->Objects().size(), 1u);
  for (int f = 0; f < 150; ++f) world.tick(1.0f / 60.0f);  // 2.5 s: runs at 0, 1 and 2 s
  EXPECT_EQ(info->tick, 3);
  EXPECT_EQ(target->runs, 3);

  timers->StopTimerEvent(info);
  timers->ResumeTimerEvent(info);  // clears delete only: stays stopped
  // Two more seconds, enough for two further runs if the resume had lifted the stop.
  for (int f = 0; f < 120; ++f) world.tick(1.0f / 60.0f);
  EXPECT_EQ(info->tick, 3);
  EXPECT_TRUE(info->stop);

  // Removal only marks the entry, and the next Run drops it. That gap is what lets the resume
  // below take the removal back.
  timers->RemoveTimerEvent(info);
  timers->ResumeTimerEvent(info);  // undoes the removal before the next run
  timers->Run();
  EXPECT_EQ(timers->Objects().size(), 1u);
  timers->RemoveTimerEvent(info);
  timers->Run();
  EXPECT_TRUE(timers->Objects().empty());
}

TEST_F(BridgeTest, EntriesAddedOrRemovedInsideATimerRunAreSafe) {
  auto* timers = AppFacade::Instance().AddManager<TimerManager>("TimeManager");
  std::vector<std::shared_ptr<TimerInfo>> added;
  auto late = std::make_shared<CountingTarget>();
  auto lateInfo = std::make_shared<TimerInfo>("Late", late);
  // Declared before the callback that uses it and filled in later. The callback captures by
  // reference, so it sees the entry that is created after it.
  std::shared_ptr<TimerInfo> second;
  auto first =
      std::make_shared<TimerInfo>("First", std::make_shared<CountingTarget>([&] {
                                    // Adds many (the list grows while it is walked) and removes the next
                                    // entry.
                                    for (int i = 0; i < 64; ++i)
                                      timers->AddTimerEvent(std::make_shared<TimerInfo>("Added", nullptr));
                                    timers->AddTimerEvent(lateInfo);
                                    timers->RemoveTimerEvent(second);
                                  }));
  auto secondTarget = std::make_shared<CountingTarget>();
  second = std::make_shared<TimerInfo>("Second", secondTarget);
  // The order matters: First must have its turn before Second for the removal to come in time.
  timers->AddTimerEvent(first);
  timers->AddTimerEvent(second);
  timers->Run();
  EXPECT_EQ(secondTarget->runs, 0);  // removed during the run, before its turn
  EXPECT_EQ(late->runs, 0);          // added during the run: first runs in the next one
  // First, the 64 added entries and Late make 66; Second is gone.
  EXPECT_EQ(timers->Objects().size(), 66u);
  // The callback runs again and adds another 64 entries, but Late is present already, so it gets
  // one run, not two.
  timers->Run();
  EXPECT_EQ(late->runs, 1);
}

TEST_F(BridgeTest, AMissingScriptBundleIsRetriedByTheNextAddBundle) {
  LuaLoader* loader = lua->Loader();
  EXPECT_FALSE(loader->AddBundle("lua/lua.vbund"));
  EXPECT_FALSE(loader->HasBundle());
  EXPECT_TRUE(loader->SearchBundles().empty());
  EXPECT_FALSE(lua->DoFile("Logic/Game"));

  std::filesystem::create_directories(Util::DataPath() + "lua");
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the loader opens the file.
  std::ofstream(Util::DataPath() + "lua/lua.vbund") << "not an archive";
  EXPECT_FALSE(loader->AddBundle("lua/lua.vbund"));
  EXPECT_TRUE(LogHas("cannot open the script bundle"));

  WriteScripts(
      {{"Logic/Game.lua", "loaded = (loaded or 0) + 1 return 'game'"}, {"Logic/Util.lua", "return {x = 1}"}});
  EXPECT_TRUE(loader->AddBundle("LUA/LUA.VBUND"));  // the name is read in lower case
  // The bundle is kept under the short key "lua", not under its path.
  ASSERT_EQ(loader->SearchBundles().count("lua"), 1u);
  EXPECT_TRUE(lua->DoFile("Logic/Game"));
  // Dots and slashes name the same script for require. The script's dofile takes the name with its
  // extension, while DoFile above takes it without.
  Run(lua,
      "assert(require('Logic.Util').x == 1) assert(require('Logic/Util').x == 1) "
      "assert(dofile('Logic/Game.lua') == 'game')");
  // For scripts a missing file is a Lua error that pcall can catch, whereas DoFile reports it to
  // C++ as false.
  Run(lua, "assert(not pcall(require, 'Logic.Nope')) assert(not pcall(dofile, 'Nope'))");
  // With both search paths empty, Lua's standard searchers find no module in the file system.
  Run(lua, "assert(package.path == '' and package.cpath == '')");
}

TEST_F(BridgeTest, PrecompiledChunksAreRefused) {
  Run(lua, "code = string.dump(function() return 1 end)");
  lua_State* L = lua->GetLuaState()->L();
  lua_getglobal(L, "code");
  // A dumped function can contain zero bytes, so its length must come from Lua. The copy is made
  // before the pop because the pointer is only good while the value is held on the stack.
  std::string bytes(lua_tostring(L, -1), lua_objlen(L, -1));
  lua_pop(L, 1);
  std::string error;
  EXPECT_FALSE(lua->GetLuaState()->Run(bytes, "dumped", &error));
  EXPECT_NE(error.find("wrong mode"), std::string::npos) << error;
  // The same bytes go through the bundle as well, since loading a script from there must refuse
  // them just as running them directly does.
  WriteScripts({{"Bin.lua", bytes}});
  ASSERT_TRUE(lua->Loader()->AddBundle("lua/lua.vbund"));
  EXPECT_FALSE(lua->DoFile("Bin"));
}

TEST_F(BridgeTest, NativeModulesAreOpenAndTheMissingOnesSayWhy) {
  // lpeg.match returns the position after the match, so three letters give 4. Binary 110 and 011
  // share the bit worth 2. The last argument of find turns patterns off, because the dot in
  // 'sproto.core' would otherwise match any character.
  Run(lua, R"(
    assert(package.loaded['lpeg'] and lpeg.match(lpeg.P('a') ^ 1, 'aaa') == 4)
    assert(bit.band(6, 3) == 2)
    assert(package.loaded['socket.core'].gettime() > 0)
    assert(require('cjson').encode({1, 2}) == '[1,2]')
    local safe = require('cjson.safe')
    assert(safe.decode('{') == nil)
    for _, name in ipairs({'pb', 'sproto.core', 'protobuf.c'}) do
      local ok, err = pcall(require, name)
      assert(not ok and err:find("module '" .. name .. "' is not available in this build", 1, true), err)
    end
  )");
}

TEST_F(BridgeTest, ScriptFunctionReferencesAreCountedAndReleased) {
  Run(lua, "function keep(f) kept = f end");
  lua_State* L = lua->GetLuaState()->L();
  lua_getglobal(L, "keep");
  // FromStack leaves the value on the stack, which is why a pop follows it.
  LuaFunction f = LuaFunction::FromStack(L, -1);
  lua_pop(L, 1);
  {
    // A copy shares the reference and raises its count to 2; the end of the block brings it back
    // to 1.
    LuaFunction copy = f;
    EXPECT_EQ(f.useCount(), 2);
  }
  EXPECT_EQ(f.useCount(), 1);
  // Released references are reused by the registry: no slot is lost per callback.
  lua_pushboolean(L, 1);
  // Taking a reference and giving it back at once shows which registry slot is next in line.
  int probe = luaL_ref(L, LUA_REGISTRYINDEX);
  luaL_unref(L, LUA_REGISTRYINDEX, probe);
  for (int i = 0; i < 100; ++i) {
    lua_getglobal(L, "keep");
    LuaFunction temp = LuaFunction::FromStack(L, -1);
    lua_pop(L, 1);
  }
  lua_pushboolean(L, 1);
  int after = luaL_ref(L, LUA_REGISTRYINDEX);
  luaL_unref(L, LUA_REGISTRYINDEX, after);
  // If each of the 100 passes lost its slot, this number would be about 100 above the probe.
  EXPECT_LE(after, probe + 1);

  // A fresh state (as after a hot update) has the script API again and none of the old values.
  lua->Restart();
  // `f` outlives the state that it came from, so it must notice the restart and not reach into the
  // closed state.
  EXPECT_FALSE(f.valid());
  EXPECT_TRUE(f.Call().empty());  // an orphaned function does nothing
  Run(lua, "assert(keep == nil and Util.Uid('a_b') == 'b')");
  lua->Close();
  EXPECT_EQ(lua->GetLuaState(), nullptr);
  // After Close there is no state at all, and a call by name has to allow for that even though the
  // manager still exists.
  EXPECT_TRUE(lua->CallFunction("Util.Uid").empty());
}

TEST_F(BridgeTest, TheContractOverTheScriptsReadsTheirAnswers) {
  Run(lua, R"(
    Game = {PlayerGameEndCount = function() return '21' end, GetSupportChatParams = function(e) return e == '' and '{"a":1}' or 'bad' end}
    LuaABManager = {IsBCGroup = function(k) return k == 'bot_1014' end, IsGroup = function(t, g) return t == 'x' and g == 'B' end}
    LuaRedPointManager = {GetRedPointNumber = function(k) return k == 'menu/faq' and '3' or 'x' end}
    UIBalance = {AddChipsText = function(t) chips = t end}
    SpriteManagerPanel = {GetSpriteByRewardType = function(t) if t == 1 then return SceneObject.Find('GameMain') end end}
    HttpServerData = {GetHFiveUrl = function(n) return 'https://h5/' .. n end}
  )");
  // Without a script layer the contract answers with the id itself, so callers have something to
  // show.
  EXPECT_EQ(ScriptContract(nullptr).LanguageText("time_now"), "time_now");
  LuaScriptLayer layer;
  ScriptContract contract(&layer);
  // The script answers with the text '21', which the contract turns into a number.
  EXPECT_EQ(contract.PlayerGameEndCount(), 21);
  EXPECT_EQ(contract.GetSupportChatParams(), "{\"a\":1}");
  EXPECT_TRUE(contract.IsBCGroup("bot_1014"));
  EXPECT_FALSE(contract.IsBCGroup("auto_bingo"));
  EXPECT_TRUE(contract.IsGroup("x", "B"));
  EXPECT_EQ(contract.GetRedPointNumber("menu/faq"), 3);
  // 'x' is no number, so the count falls back to 0.
  EXPECT_EQ(contract.GetRedPointNumber("other"), 0);
  EXPECT_EQ(contract.GetHFiveUrl("slots"), "https://h5/slots");
  EXPECT_EQ(contract.GetString("anything"), std::nullopt);  // no language module: no text
  EXPECT_EQ(contract.LanguageText("anything"), "anything");
  Run(lua, R"(LuaLanguageManager = {GetString = function(id)
    if id == 'time_now' then return 'just now' elseif id == 'number' then return 3 end
    return '' end})");
  EXPECT_EQ(contract.LanguageText("time_now"), "just now");
  EXPECT_EQ(contract.LanguageText("number"), "number");  // not a text: the id
  // An empty text counts as no text, so the id is used here too.
  EXPECT_EQ(contract.LanguageText("empty"), "empty");
  // For type 1 the script returns the "GameMain" object, which is the fixture's `host`. For other
  // types it returns nothing, and the contract gives an empty result.
  auto sprite = contract.GetSpriteByRewardType(1);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->object, host);
  EXPECT_FALSE(contract.GetSpriteByRewardType(2));
  contract.AddChipsText(lua);
  // The manager must arrive in the script as the very object that LuaManager.instance gives, as
  // the comparison is by identity.
  Run(lua, "assert(chips == LuaManager.instance)");
  contract.PanelAwake("NoSuchPanel", ScriptObject{host, nullptr});  // missing: logged, nothing else
  EXPECT_TRUE(LogHas("function not found: NoSuchPanel.Awake"));
}

}  // namespace
}  // namespace bingo::host::testing
