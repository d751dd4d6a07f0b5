/*
 * Boots the host layer through one command. Constructing the facade registers that command with
 * the shared controller; UpgradeCheck sends it, which attaches the managers, and then removes it.
 * StartUp comes after that, since it does nothing while no game manager is registered. The HTTP
 * factory has to be set before UpgradeCheck, because the command reads it as it runs.
 */
#include "host/app_facade.h"

#include <utility>

#include "engine/log.h"
#include "host/app_const.h"
#include "host/game_manager.h"
#include "host/lua_manager.h"
#include "host/panel_manager.h"
#include "host/resource_manager.h"
#include "host/sound_manager.h"
#include "host/timer_manager.h"

namespace bingo::host {

namespace {

constexpr const char* kUpgradeCheck = "UpgradeCheck";

AppFacade::ManagerFactory& httpApiFactory() {
  static AppFacade::ManagerFactory factory;
  return factory;
}

}  // namespace

AppFacade::AppFacade() {
  InitFramework();
}

AppFacade& AppFacade::create() {
  // The constructor runs InitFramework before instance_ is set, so nothing called from there may
  // use Instance(): it would find null and create another facade.
  instance_ = new AppFacade();
  return *instance_;
}

void AppFacade::Restart() {
  delete std::exchange(instance_, nullptr);
  // The controller outlives the facade, so a command that has not run yet would otherwise stay
  // registered.
  Controller::Instance().RemoveCommand(kUpgradeCheck);
  GameManager::initialize = false;
}

void AppFacade::InitFramework() {
  Facade::InitFramework();
  RegisterCommand(kUpgradeCheck, CommandOf<MainStart>());
}

void AppFacade::UpgradeCheck() {
  SendMessageCommand(kUpgradeCheck);
  RemoveCommand(kUpgradeCheck);
}

void AppFacade::StartUp() {
  if (auto* game = GetManager<GameManager>(ManagerName::Game)) game->CheckExtractResource();
}

void AppFacade::SetHttpApiManagerFactory(ManagerFactory factory) {
  httpApiFactory() = std::move(factory);
}

const AppFacade::ManagerFactory& AppFacade::HttpApiManagerFactory() {
  return httpApiFactory();
}

void MainStart::Execute(const IMessage&) {
  AppFacade& facade = AppFacade::Instance();
  if (const auto& factory = AppFacade::HttpApiManagerFactory()) {
    // Asked before calling the factory, because AddManager would ignore a duplicate only after the
    // component had been built.
    if (!facade.FindManager(ManagerName::HttpApi)) {
      if (engine::SceneObject* host = facade.AppGameManager())
        facade.AddManager(ManagerName::HttpApi, factory(*host));
    }
  } else {
    engine::logLine(engine::LogLevel::Warning, ">>>>>【App】no HttpAPIManager in this build");
  }
  facade.AddManager<LuaManager>(ManagerName::Lua);
  facade.AddManager<PanelManager>(ManagerName::Panel);
  facade.AddManager<SoundManager>(ManagerName::Sound);
  facade.AddManager<TimerManager>(ManagerName::Timer);
  facade.AddManager<ResourceManager>(ManagerName::Resource);
  facade.AddManager<GameManager>(ManagerName::Game);
}

}  // namespace bingo::host
