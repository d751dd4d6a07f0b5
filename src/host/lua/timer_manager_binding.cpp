/*
 * Exposes TimerManager to Lua as a component class based on the manager class, covering the timer
 * itself, its events and its interval. Bindings written here run inside Protect, read the receiver
 * first and then take their argument from stack slot 2. RegisterTimerManager ties the C++ type to
 * the Lua class before it fills in the members.
 */
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/timer_manager.h"

namespace bingo::host::lua {

const BoundClass kTimerManagerClass{"TimerManager", &kManagerClass};

namespace {

const BoundClass& C = kTimerManagerClass;

// The member function is a template argument, so each instantiation is a plain lua_CFunction and
// one body serves the four methods that take a timer info.
template <void (TimerManager::*Op)(const std::shared_ptr<TimerInfo>&)>
int withInfo(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    TimerManager* self = a.Self<TimerManager>(C);
    (self->*Op)(a.Owned<TimerInfo>(2, kTimerInfoClass, "info"));
    return 0;
  });
}

int Interval(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<TimerManager>(C)->Interval());
    return 1;
  });
}

int SetInterval(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<TimerManager>(C)->SetInterval(static_cast<float>(a.Number(2, "interval")));
    return 0;
  });
}

}  // namespace

void RegisterTimerManager(lua_State* L) {
  RegisterComponentClass(typeid(TimerManager), C);
  ClassBuilder(L, C)
      .Method("StartTimer", WrapMethod<&TimerManager::StartTimer, C>::Function)
      .Method("StopTimer", WrapMethod<&TimerManager::StopTimer, C>::Function)
      .Method("AddTimerEvent", withInfo<&TimerManager::AddTimerEvent>)
      .Method("RemoveTimerEvent", withInfo<&TimerManager::RemoveTimerEvent>)
      .Method("StopTimerEvent", withInfo<&TimerManager::StopTimerEvent>)
      .Method("ResumeTimerEvent", withInfo<&TimerManager::ResumeTimerEvent>)
      .Property("Interval", Interval, SetInterval);
}

}  // namespace bingo::host::lua
