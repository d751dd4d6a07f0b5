#pragma once

#include <memory>

#include "app/client_data.h"
#include "engine/paths.h"
#include "engine/world.h"

namespace bingo::app {

// The client's host without a window: the world, the player-data stores, the start scene with
// the persistent "GameMain" object, and the start-up that ends in the running scripts.
class ClientHost {
 public:
  explicit ClientHost(const engine::AppPaths& paths);
  ClientHost(const ClientHost&) = delete;
  ClientHost& operator=(const ClientHost&) = delete;
  // Destroys "GameMain" (the shutdown: the script environment is closed) and the world.
  ~ClientHost();

  // Runs the first frame: the start scene's "Main" sends the upgrade check, which registers
  // the managers; then the hot update and the scripts' start. Until the game-server client
  // exists, nothing else ends the account chain, so the start-up goes on directly.
  void Start();
  // True once the scripts run ("Logic/Game" loaded, Game.OnInitOK called).
  bool ScriptsStarted() const;
  engine::World& world() { return *world_; }
  ClientData& data() { return data_; }

 private:
  ClientData data_;  // outlives the world: scripts read player data until "GameMain" is gone
  std::unique_ptr<engine::World> world_;
};

}  // namespace bingo::app
