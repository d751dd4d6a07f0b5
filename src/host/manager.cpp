/*
 * Resolves managers through the facade's look-up by name and keeps each result in a weak reference
 * on the calling component, so components do not share a cache. A manager that has since been
 * destroyed is looked up again on the next use. Message registration goes straight to the shared
 * Controller instead.
 */
#include "host/manager.h"

#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/lua_manager.h"
#include "host/panel_manager.h"
#include "host/resource_manager.h"
#include "host/sound_manager.h"
#include "host/timer_manager.h"

namespace bingo::host {

template <class T>
T* Base::cached(engine::WeakRef<T>& ref, const char* name) {
  if (T* live = ref.get()) return live;
  T* found = AppFacade::Instance().GetManager<T>(name);
  // A failed look-up is not stored, so a manager registered later is still found by the next call.
  if (found) ref = engine::WeakRef<T>(found);
  return found;
}

AppFacade& Base::facade() {
  return AppFacade::Instance();
}
host::LuaManager* Base::LuaManager() {
  return cached(m_LuaMgr, ManagerName::Lua);
}
host::ResourceManager* Base::ResManager() {
  return cached(m_ResMgr, ManagerName::Resource);
}
host::SoundManager* Base::SoundManager() {
  return cached(m_SoundMgr, ManagerName::Sound);
}
host::TimerManager* Base::TimerManager() {
  return cached(m_TimerMgr, ManagerName::Timer);
}
host::PanelManager* Base::PanelManager() {
  return cached(m_PanelMgr, ManagerName::Panel);
}
engine::Component* Base::HttpApiManager() {
  return cached(m_HttpApiMgr, ManagerName::HttpApi);
}

void Base::RegisterMessage(IView* view, const std::vector<std::string>& messages) {
  Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(IView* view, const std::vector<std::string>& messages) {
  Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace bingo::host
