#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/client_data.h"
#include "engine/paths.h"
#include "engine/ui/sprite_store.h"
#include "engine/web_request.h"
#include "engine/world.h"

namespace bingo::net {
class NetReactions;
struct NetServices;
}  // namespace bingo::net

namespace bingo::app {

// Where the client's start-up goes. Without a game server the client starts offline: no
// upgrade or account check, and the hot update only copies the shipped content.
struct ClientOptions {
  std::string serverUrl;  // the game server's API base, ending in "/"
  std::string caFile;     // extra trust anchors for HTTPS (a local test authority)
  // Debug builds: fetch the hot update from this "HOST:PORT" instead of the upgrade check's URL.
  std::string localHotUpdateServer;
  net::NetReactions* reactions = nullptr;  // overlays and dialogs; required with a server
  // Called once the hot update hands over to the bundle loader and the scripts.
  std::function<void()> hotUpdateFinished;
};

// The client's host without a window: the world, the player-data stores, the start scene with
// the persistent "GameMain" object and the always-present overlays (from their shipped bundle),
// and the start-up: upgrade check, account check, StartUp, hot update, a fresh script state, the
// scripts.
class ClientHost {
 public:
  explicit ClientHost(const engine::AppPaths& paths, ClientOptions options = {});
  ClientHost(const ClientHost&) = delete;
  ClientHost& operator=(const ClientHost&) = delete;
  // Destroys "GameMain" (the shutdown: transfers aborted, the script environment closed).
  ~ClientHost();

  // Runs the first frame: the start scene's "Main" sends the upgrade check, which registers
  // the managers; offline, the start-up goes on to the hot update directly.
  void Start();
  // Offline: runs frames until the scripts run or the start-up failed (at most `seconds`).
  bool RunUntilScriptsStarted(float seconds);
  // True once the scripts run ("Logic/Game" loaded, Game.OnInitOK called).
  bool ScriptsStarted() const;
  bool LostConnection() const { return lost_; }
  // Why the always-present overlays could not be built (empty when they were).
  const std::string& OverlayError() const { return overlayError_; }
  // The sprites the overlays draw from.
  engine::ui::SpriteStore& overlaySprites() { return overlaySprites_; }
  engine::World& world() { return *world_; }
  ClientData& data() { return data_; }

 private:
  ClientOptions options_;
  ClientData data_;  // outlives the world: scripts read player data until "GameMain" is gone
  std::unique_ptr<engine::WebClient> web_;
  std::unique_ptr<net::NetServices> services_;
  engine::ui::SpriteStore overlaySprites_;
  std::unique_ptr<engine::World> world_;
  std::string overlayError_;
  bool lost_ = false;
};

}  // namespace bingo::app
