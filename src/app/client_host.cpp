#include "app/client_host.h"

#include "foundation/basic_events_dispatcher.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/game_manager.h"
#include "host/main.h"
#include "host/util.h"
#include "ui/ui_kit_startup.h"

namespace bingo::app {

ClientHost::ClientHost(const engine::AppPaths& paths)
    : data_(paths.dataDir), world_(std::make_unique<engine::World>()) {
  host::Util::SetFolders(paths.dataDir.string(), BINGO_APP_DATA_DIR);
  host::AppFacade::Restart();
  ui::startUiKit(BINGO_CONTENT_DIR);
  engine::SceneObject* gameMain = world_->createObject(host::Facade::kGameMainName);
  gameMain->markPersistent();
  gameMain->addComponent<foundation::BasicEventsDispatcher>();
  world_->createObject("Main")->addComponent<host::Main>();
}

ClientHost::~ClientHost() {
  if (engine::SceneObject* gameMain = world_->find(host::Facade::kGameMainName)) {
    world_->destroy(gameMain);
    world_->tick(0.0f);  // the end of the frame runs the destruction steps
  }
  world_.reset();
}

void ClientHost::Start() {
  world_->tick(1.0f / host::AppConst::GameFrameRate);
  auto& facade = host::AppFacade::Instance();
  if (!facade.FindManager(host::ManagerName::HttpApi)) facade.StartUp();
}

bool ClientHost::ScriptsStarted() const {
  return host::GameManager::initialize;
}

}  // namespace bingo::app
