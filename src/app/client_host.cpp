/*
 * Builds the windowless client and takes it down again. The constructor binds the stores, folders,
 * network services and hot update ports first, and only then creates the scene objects that use
 * them. Start runs the first frame and hooks up the sound manager's callbacks, after which the
 * owner drives the world frame by frame. Whether the client is online is decided once, in the
 * constructor, and selects the ports and the lost-connection handler. The destructor ends the
 * scene while the services are still bound, then unhooks them.
 */
#include "app/client_host.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "data/game_data.h"
#include "data/local_data_tool.h"
#include "engine/build_config.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/qv_debug.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/bundle_archive.h"
#include "host/sound_manager.h"
#include "host/game_manager.h"
#include "host/image_load_manager.h"
#include "host/main.h"
#include "host/util.h"
#include "net/backend_transfer.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "net/request_certificate.h"
#include "ui/dialog_panel.h"
#include "ui/game_globle_extansion.h"
#include "ui/lua/ui_bindings.h"
#include "ui/static_ui_manager.h"
#include "ui/ui_kit_startup.h"

namespace bingo::app {

namespace {

// The overlays' screen templates come from their bundle among the shipped content.
std::string buildOverlays(engine::World& world, engine::ui::SpriteStore& sprites) {
  // Returns an empty string on success and otherwise the reason, which the constructor keeps for
  // OverlayError.
  const std::filesystem::path file =
      std::filesystem::path(host::Util::AppContentPath()) / ui::StaticUIManager::kBundle;
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read " + file.string();
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto archive = host::BundleArchive::OpenFromMemory(std::move(bytes), error);
  if (!archive) return file.string() + ": " + error;
  // The reader below is stored in a copyable function object, so the move-only result goes into a
  // shared pointer: copies of the reader share one archive, which lives as long as any of them.
  auto shared = std::make_shared<const host::BundleArchive>(std::move(*archive));
  engine::ui::ScreenLibrary library(sprites, [shared](std::string_view path) -> std::optional<std::string> {
    if (auto found = shared->Read(path)) return found;
    // A path the archive lacks is tried once more without its first folder: "a/b/c.json" is looked
    // up as "b/c.json". A path without a slash has no second try.
    const std::size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::nullopt : shared->Read(path.substr(slash + 1));
  });
  return ui::StaticUIManager::Create(world, library);
}

// Fills in what the client reports about its device. It reads the plain player-data store, so the
// stores must already be bound.
void bindDevice(net::DeviceFacts& device) {
  data::LocalDataTool store = data::LocalDataTool::Plain();
  // The id is made only while the stored one is empty, then saved, so later runs on the same data
  // folder report the same one.
  if (store.GetString("DeviveUDID").empty())
    store.SetString("DeviveUDID", "desktop-" + net::SecureRandomString(16, 16));
  device.udid = store.GetString("DeviveUDID");
  device.packageName = "com.bingo.client";
  device.timeZone = "UTC";
  device.language = "en";
  device.deviceName = "desktop";
  device.operatingSystem = "Linux";
}

}  // namespace

// Members are initialised in the order the class declares them, so the player-data stores are open
// before the world exists and before this body reads or writes preferences.
ClientHost::ClientHost(const engine::AppPaths& paths, ClientOptions options)
    : options_(std::move(options)), data_(paths.dataDir), world_(std::make_unique<engine::World>()) {
  host::Util::SetFolders(paths.dataDir.string(), BINGO_APP_DATA_DIR);
  host::ImageLoadManager::SetCacheFolder(paths.cacheDir);
  host::AppFacade::Restart();
  ui::startUiKit(BINGO_CONTENT_DIR);
  ui::lua::InstallScriptApi();
  // Both a server address and the reactions are needed; with either one missing the client starts
  // offline.
  const bool online = !options_.serverUrl.empty() && options_.reactions;
  engine::WebSecurity security = net::RequestCertificate::Security(options_.caFile);
  host::HotUpdatePorts ports;
  ports.security = security;
  if (online) {
    // Callbacks of the web client are passed through the events dispatcher, the component that is
    // added to "GameMain" further down.
    web_ = std::make_unique<engine::WebClient>(
        [](std::function<void()> a) { foundation::BasicEventsDispatcher::executeAction(std::move(a)); },
        security);
    services_ = std::make_unique<net::NetServices>();
    services_->web = web_.get();
    services_->reactions = options_.reactions;
    services_->serverUrl = options_.serverUrl;
    bindDevice(services_->device);
    net::NetServices::Bind(services_.get());
    host::AppFacade::SetHttpApiManagerFactory([](engine::SceneObject& gameMain) -> engine::Component* {
      return gameMain.addComponent<net::HttpAPIManager>();
    });
    // The choice the debug server panel would make: hot update from this server, or a local one.
    if (engine::kDebugBuild) {
      // Without a local server address the stored type is 3; with one it is 2 and the address is
      // stored as well.
      data::GameData::SetHotfixType(options_.localHotUpdateServer.empty() ? 3 : 2);
      if (!options_.localHotUpdateServer.empty()) data::GameData::SetServerip(options_.localHotUpdateServer);
    }
    // The manager is looked up on each call because it does not exist yet at this point: the
    // factory above makes it later. Until then the address is empty.
    ports.upgradeWebUrl = [] {
      net::HttpAPIManager* api = net::HttpAPIManager::Instance();
      return api ? api->UpgradeWebURL() : std::string();
    };
    // The handlers copy this plain pointer, so the caller's reactions object must outlive the
    // host.
    net::NetReactions* reactions = options_.reactions;
    ports.changeProgress = [reactions](float p, std::string_view text) {
      reactions->ChangeLoadProgress(p, text);
    };
    ports.showTips = [reactions](std::string_view text) { reactions->ShowDebugTips(text); };
    // The handler captures this host and is stored statically, which is why the destructor has to
    // clear it.
    host::GameManager::SetLostConnectHandler([this, reactions] {
      lost_ = true;
      reactions->LostConnect();
    });
  } else {
    host::AppFacade::SetHttpApiManagerFactory(nullptr);
    ports.hotFixType = [] { return 1; };
    host::GameManager::SetLostConnectHandler([this] {
      lost_ = true;
      ui::GameGlobleExtansion::LostConnect();
    });
  }
  ports.finished = options_.hotUpdateFinished;
  host::GameManager::SetHotUpdatePorts(std::move(ports));
  // "GameMain" and its dispatcher are in place before "Main" is created, since "Main" begins the
  // start-up that relies on them.
  engine::SceneObject* gameMain = world_->createObject(host::Facade::kGameMainName);
  gameMain->markPersistent();
  gameMain->addComponent<foundation::BasicEventsDispatcher>();
  world_->createObject("Main")->addComponent<host::Main>();
  // A failure here does not stop the start-up: the client runs without overlays, and the reason is
  // logged and kept.
  overlayError_ = buildOverlays(*world_, overlaySprites_);
  if (!overlayError_.empty())
    foundation::QVDebug::LogAlwaysConcat(">>>>>【App】the overlays are not shown: ", overlayError_);
}

// The order matters. "GameMain" goes first, while the web client, services and handlers its
// components may call are still there. The world follows, and only then are the static hooks
// cleared. The services, the web client and finally the player-data stores are freed after this
// body, in reverse order of declaration.
ClientHost::~ClientHost() {
  if (engine::SceneObject* gameMain = world_->find(host::Facade::kGameMainName)) {
    world_->destroy(gameMain);
    world_->tick(0.0f);  // the end of the frame runs the destruction steps
  }
  world_.reset();
  host::GameManager::SetLostConnectHandler(nullptr);
  host::GameManager::SetHotUpdatePorts({});
  host::AppFacade::SetHttpApiManagerFactory(nullptr);
  // Services are bound only by an online start, so only then is there a binding to undo.
  if (services_) net::NetServices::Bind(nullptr);
}

void ClientHost::Start() {
  world_->tick(1.0f / host::AppConst::GameFrameRate);
  auto& facade = host::AppFacade::Instance();
  // If the first frame did not register the HTTP manager, there is no server check to wait for, so
  // StartUp is called here directly.
  if (!facade.FindManager(host::ManagerName::HttpApi)) facade.StartUp();
  if (host::SoundManager* sound = host::SoundManager::Instance()) {
    sound->SetLoginStatus([] {
      net::HttpAPIManager* api = net::HttpAPIManager::Instance();
      return api ? api->status : 0;
    });
    // The back key's question once the player is logged in: quit on confirm.
    net::NetReactions* reactions = options_.reactions;
    // The callbacks hold the world and the reactions rather than this host. Offline there are no
    // reactions, so confirming sets the world's quit request, which the desktop window's loop
    // polls.
    engine::World* world = world_.get();
    sound->SetExitDialog([reactions, world](const std::string& text) {
      ui::DialogPanel::SetContent(text);
      ui::DialogPanel::OnConfirm([reactions, world] {
        if (reactions) {
          reactions->ExitApplication();
        } else {
          world->requestQuit();
        }
      });
      ui::DialogPanel::OpenPanel(true, true);
    });
  }
}

// Ends on whichever comes first: scripts started, connection lost or time up. The limit is real
// time on a steady clock, so changes to the system time do not affect it. Each tick advances the
// world by a fixed step whatever the real time spent. With zero seconds no frame is run and the
// current state is returned.
bool ClientHost::RunUntilScriptsStarted(float seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
  while (!ScriptsStarted() && !lost_ && std::chrono::steady_clock::now() < deadline) {
    world_->tick(1.0f / host::AppConst::GameFrameRate);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ScriptsStarted();
}

// The flag is static, so it belongs to the process and not to this one host.
bool ClientHost::ScriptsStarted() const {
  return host::GameManager::initialize;
}

}  // namespace bingo::app
