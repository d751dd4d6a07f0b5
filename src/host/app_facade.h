#pragma once

#include <functional>
#include <memory>

#include "host/facade.h"

namespace bingo::host {

// The app's facade: registers the start-up command and starts the hot update.
class AppFacade final : public Facade {
 public:
  static AppFacade& Instance() { return instance_ ? *instance_ : create(); }
  // Forgets the facade so that the next Instance() starts afresh (a new world: tests, the probe).
  static void Restart();

  void InitFramework() override;
  // Runs the start-up command once per process: the command is removed after it ran.
  void UpgradeCheck();
  // Starts (or restarts) the hot update, which ends in the scripts' start.
  void StartUp();

  // The game-server client lives above this layer; the app says how to attach it before start-up.
  using ManagerFactory = std::function<engine::Component*(engine::SceneObject& host)>;
  static void SetHttpApiManagerFactory(ManagerFactory factory);
  static const ManagerFactory& HttpApiManagerFactory();

 private:
  AppFacade();
  static AppFacade& create();
  static inline AppFacade* instance_ = nullptr;
};

// The start-up command: attaches the managers to "GameMain" in their fixed order.
class MainStart final : public ControllerCommand {
 public:
  void Execute(const IMessage& message) override;
};

}  // namespace bingo::host
