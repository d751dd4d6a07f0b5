// Binding errors: wrong types, nil, destroyed objects, failures inside callbacks, C++ failures.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"
#include "host/timer_manager.h"
#include "tests/host/host_fixture.h"

namespace bingo::host::testing {
namespace {

// Each test gets its own LuaManager through the fixture. The member can be set up in the
// initializer list because the base, which AddLuaManager belongs to, is already built by then.
class BindingTest : public HostFixture {
 protected:
  BindingTest() : lua(AddLuaManager()) {}

  // The error text of a call that must fail.
  std::string ErrorOf(const std::string& code) {
    // The code runs in a protected call, and its error text is left in the global "result". The
    // assert stands outside that call, so code that unexpectedly succeeds makes the script itself
    // fail. The code is placed directly before "end", so it may finish with a return.
    Run(lua, "local ok, err = pcall(function() " + code +
                 " end) assert(not ok, 'did not fail') result = tostring(err)");
    lua_State* L = lua->GetLuaState()->L();
    lua_getglobal(L, "result");
    // The pointer from lua_tostring is only valid while the value is on the stack, so the text is
    // copied before the pop. The pop also keeps the stack balanced, which the next test checks.
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  LuaManager* lua;
};

// Each row is a script that must fail and a part of the message it must give. A passed nil and a
// left-out argument are told apart as "nil" and "no value". With the colon syntax the object
// itself is argument 1, so a wrong value for SetActive is reported as argument 2. Number rows also
// cover range and form: 3e9 is above 2147483647, 2.5 is not whole, and 0 / 0 is not finite.
TEST_F(BindingTest, WrongArgumentsNameTheFunctionAndTheArgument) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"Util.Md5(nil)", "Util.Md5: argument 1: text expected, got nil"},
      {"Util.Md5()", "Util.Md5: argument 1: text expected, got no value"},
      {"Util.Random(1)", "Util.Random: argument 2 (max): number expected, got no value"},
      {"Util.Child({}, 'a')", "Util.Child: argument 1 (go): SceneObject expected, got table"},
      {"Util.Child(LuaManager.instance, 'a')",
       "Util.Child: argument 1 (go): SceneObject expected, got LuaManager"},
      {"Util.Int('x')", "Util.Int: argument 1 (o): a number or a text holding one expected"},
      {"Util.Int(3e9)", "Util.Int: argument 1 (o): a number within the 32-bit range expected"},
      {"NumberTool.FormatNumerAcc('1', 2.5)",
       "NumberTool.FormatNumerAcc: argument 2: a whole number in range expected"},
      {"GameData.Sound = 1", "GameData.Sound: argument 1: boolean expected, got number"},
      {"SceneObject.New('a'):SetActive('yes')",
       "SceneObject.SetActive: argument 2 (active): boolean expected, got string"},
      {"SceneObject.New('a').SetActive(nil, true)",
       "SceneObject.SetActive: argument 1 (self): SceneObject expected, got nil"},
      {"SceneObject.New('a').nope = 1", "SceneObject: no property 'nope' to set"},
      {"TimerInfo.New('x', 5)",
       "TimerInfo.New: argument 2 (target): table with a TimerUpdate function expected"},
      {"GameTool.DelayActionForLua(1, 2)",
       "GameTool.DelayActionForLua: argument 1 (func): function expected, got number"},
      {"GameTool.AddEventTrigger(99, SceneObject.New('a'), print)",
       "argument 1 (type): a pointer-event kind"},
      {"RectTransform.Add(SceneObject.New('a')).anchoredPosition = 3",
       "RectTransform.anchoredPosition: argument 2: a vector {x, y} expected, got number"},
      {"RectTransform.Add(SceneObject.New('a')).pivot = {x = 'left'}",
       "a vector {x, y} with numbers expected"},
      {"RectTransform.Add(SceneObject.New('a')).sizeDelta = {0 / 0, 1}",
       "a vector {x, y} with finite numbers"},
      {"Text.Add(SceneObject.New('a')).text = 5", "Text.text: argument 2: text expected, got number"},
      {"Text.Add(SceneObject.New('a')).alignment = 9",
       "Text.alignment: argument 2 (alignment): an alignment"},
      {"Image.Add(SceneObject.New('a')).sprite = 'nope'", "a loaded sprite's name, not \"nope\""},
      {"Button.Add(SceneObject.New('a')):AddOnClick(1)",
       "Button.AddOnClick: argument 2 (func): function expected, got number"},
      {"Toggle.Add(SceneObject.New('a')).group = Text.Add(SceneObject.New('b'))",
       "Toggle.group: argument 2 (group): ToggleGroup expected, got Text"},
      {"PointerTrigger.Add(SceneObject.New('a')):Add(17, print)",
       "PointerTrigger.Add: argument 2 (type): an event kind from 0 to 16"},
      {"GameTool.SetRectTransformSize(SceneObject.New('a'), {1, 2})",
       "GameTool.SetRectTransformSize: argument 1 (trans): RectTransform expected, got SceneObject"},
      {"ScreenDescription.FromText('x', 5)", "ScreenDescription.FromText: argument 2 (json): text expected"},
      {"ScriptTask.Wait(1)", "ScriptTask.Wait: not inside a script task"},
      {"Time.timeScale = 'fast'", "Time.timeScale: argument 1 (timeScale): number expected, got string"},
  };
  // The message part runs only when a check fails, so the script is executed a second time just to
  // print what it really gave.
  for (const Case& c : cases)
    EXPECT_NE(ErrorOf(c.code).find(c.error), std::string::npos) << c.code << " -> " << ErrorOf(c.code);
  // After all these failures the stack must be empty; a binding that left values behind would make
  // it grow with every caught error.
  EXPECT_EQ(lua_gettop(lua->GetLuaState()->L()), 0);
}

TEST_F(BindingTest, HandlesOfDestroyedObjectsRaiseAndNeverDangle) {
  // The globals keep their handles after the objects are gone, which the later steps need. The
  // comparisons show that two handles obtained in different ways for one object are equal.
  Run(lua, R"(
    parent = SceneObject.New('parent')
    child = SceneObject.New('child', parent)
    label = Text.Add(child)
    label.text = 'before'
    assert(parent:Find('child') == child and child.parent == parent)
    assert(Util.Child(parent, 'child') == child and Util.Peer(child, 'child') == child)
    SceneObject.Destroy(parent)
  )");
  world.tick(1.0f / 60.0f);  // destruction happens at the end of the frame
  // Only the parent was destroyed, but the child and its label go with it. The cases cover reading
  // a property, calling a method, passing a handle as an argument and setting a property; each
  // must raise an error.
  for (const char* code : {"return child.name", "child:SetActive(true)", "Util.ClearChild(parent)",
                           "return parent:Find('child')", "return label.text", "label.color = {r = 1}"})
    EXPECT_NE(ErrorOf(code).find("object destroyed"), std::string::npos) << code;
  // Printing and comparing still work on dead handles, and two different destroyed objects do not
  // become equal.
  Run(lua, "assert(tostring(child) == 'SceneObject (destroyed)') assert(child ~= parent)");

  // Components as well, with their dynamic class: the LuaManager's handle.
  Run(lua,
      "mgr = LuaManager.instance assert(tostring(mgr):find('LuaManager')) assert(mgr.object.name == "
      "'GameMain')");
  // Shows that the property can be read and written, and switches the manager back on at the end.
  Run(lua, "assert(mgr.enabled == true) mgr.enabled = false assert(mgr.enabled == false) mgr.enabled = true");
}

TEST_F(BindingTest, AnErrorInsideACallbackFromCompiledCodeIsLoggedAndTheStateGoesOn) {
  // This error is raised later, from a tick, when no script is running that could catch it. It
  // must end up in the log and leave the state usable.
  Run(lua, "GameTool.DelayActionForLua(function() error('late failure') end, 0.1)");
  Run(lua, "GameTool.DelayActionForLua(function() fired = true end, 0)");  // at once
  Run(lua, "assert(fired) GameTool.DelayActionForLua(nil, 1)");            // a missing function: nothing
  // Ten frames of 1/60 second make about 0.167 seconds, which is past the 0.1 second delay.
  for (int i = 0; i < 10; ++i) world.tick(1.0f / 60.0f);
  EXPECT_TRUE(LogHas("late failure"));
  // One failing callback counts as one error; the earlier calls added none.
  EXPECT_EQ(lua->GetLuaState()->errorCount(), 1u);
  // The function receives the JSON as unparsed text, so even 'x' in the next step reaches it.
  Run(lua, "LuaHelper.OnJsonCallFunc('{\"a\":1}', function(t) got = t end) assert(got == '{\"a\":1}')");
  // The error inside the callback does not travel back into the calling script: the assignment
  // after the call still runs.
  Run(lua, "LuaHelper.OnJsonCallFunc('x', function() error('inside') end) after = true");
  Run(lua, "assert(after)");
  EXPECT_TRUE(LogHas("inside"));
}

TEST_F(BindingTest, ATimerTargetFromTheScriptsJoinsTheTimer) {
  AppFacade::Instance().AddManager<TimerManager>("TimeManager");
  Run(lua, R"(
    timers = LuaManager.instance.object  -- the managers share GameMain
    counter = {runs = 0}
    function counter:TimerUpdate() self.runs = self.runs + 1 end
    info = TimerInfo.New('Counter', counter)
    mgr = LuaHelper.GetType('TimerManager')
  )");
  auto* timers = AppFacade::Instance().GetManager<TimerManager>("TimeManager");
  lua_State* L = lua->GetLuaState()->L();
  // The pointer is pushed as a plain component, yet the script can call the timer's own methods on
  // it, so the binding is chosen by the object's real class. Setting the global takes the value
  // off the stack again.
  lua::Push(L, static_cast<engine::Component*>(timers));
  lua_setglobal(L, "tm");
  // The same entry is added twice, but two runs raise the counter only to 2, so a duplicate is not
  // called twice per run.
  Run(lua, "tm:AddTimerEvent(info) tm:AddTimerEvent(info)");
  // Calling Run directly makes each timer step explicit, without depending on elapsed time.
  timers->Run();
  timers->Run();
  // A stopped entry is skipped: the third run leaves its tick at 2.
  Run(lua, "assert(counter.runs == 2 and info.tick == 2) tm:StopTimerEvent(info) assert(info.stop)");
  timers->Run();
  Run(lua, "assert(info.tick == 2) tm:RemoveTimerEvent(info) assert(info.delete)");
  // Removing only marks the entry as deleted; the next run takes it off the list, so the list is
  // checked after that.
  timers->Run();
  EXPECT_TRUE(timers->Objects().empty());
}

TEST_F(BindingTest, AFailingCppOperationBecomesALuaError) {
  // A C++ exception inside a binding (the JSON library refuses invalid UTF-8 text) reaches the
  // script as an error it can catch.
  lua::SetEventTriggerBinder(
      [](engine::SceneObject&, int, LuaFunction) { throw std::runtime_error("no trigger here"); });
  EXPECT_NE(ErrorOf("GameTool.AddEventTrigger(4, SceneObject.New('a'), print)").find("no trigger here"),
            std::string::npos);
  int kinds = 0;
  // This binder calls the script function at once with a scene object and no component, so the
  // script receives the object as its argument and can read its name.
  lua::SetEventTriggerBinder([&](engine::SceneObject& go, int type, LuaFunction f) {
    kinds = type;
    f.Call({ScriptObject{&go, nullptr}});
  });
  Run(lua,
      "GameTool.AddEventTrigger(2, SceneObject.New('btn'), function(o) pressed = o.name end) assert(pressed "
      "== 'btn')");
  // The event kind must reach the binder unchanged.
  EXPECT_EQ(kinds, 2);
  // The binder is kept outside this test and holds a reference to the local kinds, so it must be
  // cleared before that variable goes away.
  lua::SetEventTriggerBinder(nullptr);
}

}  // namespace
}  // namespace bingo::host::testing
