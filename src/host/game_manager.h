#pragma once

#include <functional>
#include <string>

#include "host/manager.h"
#include "host/script_layer.h"

namespace bingo::host {

// Finishes the start-up: once the resources are current it starts the bundle loader and the
// scripts; at quit it closes the script environment.
class GameManager final : public Manager {
 public:
  // False until the scripts have been started; the scripts may read and write it.
  static inline bool initialize = false;
  // Outgoing HTTPS settings that the request layer applies (set by Init).
  static inline int httpConnectionLimitPerHost = 2;
  static inline const char* minimumTlsVersion = "TLSv1.2";

  // The creation step: survive scene changes, system sleep setting, 60 frames per second,
  // 4 connections per host, TLS 1.2 or newer.
  void Init();
  // Brings the scripts and resources up to date, then OnResourceInited. Until the hot update
  // exists this copies the shipped script bundle into the data folder when that has none or
  // another one.
  void CheckExtractResource();
  void OnResourceInited();
  // Starts the scripts: InitStart, "Logic/Game", Game.OnInitOK; then `initialize` is true.
  void OnInitialize();

  // What a failed start-up ends in (the lost-connection handling); logged when not set.
  static void SetLostConnectHandler(std::function<void()> handler);
  // The script functions compiled code calls, over the running scripts.
  static ScriptContract& Scripts();

 protected:
  void awake() override { Init(); }
  void onDestroy() override;
};

}  // namespace bingo::host
