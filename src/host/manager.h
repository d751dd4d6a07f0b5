#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/weak_ref.h"
#include "host/facade.h"

namespace bingo::host {

class AppFacade;
class LuaManager;
class ResourceManager;
class SoundManager;
class TimerManager;
class PanelManager;

// Base of the framework's components: the registered managers, each looked up by name on first
// use and cached while it lives.
class Base : public engine::Component {
 public:
  AppFacade& facade();
  host::LuaManager* LuaManager();
  host::ResourceManager* ResManager();
  host::SoundManager* SoundManager();
  host::TimerManager* TimerManager();
  host::PanelManager* PanelManager();
  // The game-server client (its type lives above this layer).
  engine::Component* HttpApiManager();

  void RegisterMessage(IView* view, const std::vector<std::string>& messages);
  void RemoveMessage(IView* view, const std::vector<std::string>& messages);

 private:
  template <class T>
  T* cached(engine::WeakRef<T>& ref, const char* name);

  engine::WeakRef<host::LuaManager> m_LuaMgr;
  engine::WeakRef<host::ResourceManager> m_ResMgr;
  engine::WeakRef<host::SoundManager> m_SoundMgr;
  engine::WeakRef<host::TimerManager> m_TimerMgr;
  engine::WeakRef<host::PanelManager> m_PanelMgr;
  engine::WeakRef<engine::Component> m_HttpApiMgr;
};

// Base of every registered manager.
class Manager : public Base {};

class View : public Base, public IView {
 public:
  void OnMessage(const IMessage&) override {}
};

}  // namespace bingo::host
