#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace bingo::engine {
class WebClient;
}

namespace bingo::host {
class ScriptLayer;
}

namespace bingo::net {

// Facts about the device that the requests carry.
struct DeviceFacts {
  std::string udid;
  std::string packageName;
  std::string timeZone;
  std::string language;
  std::string deviceName;
  std::string operatingSystem;
  std::string idfa = "NONE";
  std::string attributionId;
};

// A dialog on the always-present dialog overlay.
struct DialogRequest {
  std::string text;
  std::string title;
  std::string button;  // empty: the overlay's "OK"
  std::function<void()> confirm;
  std::function<void()> close;
  bool showClose = false;
  bool closeOnButton = false;
};

// What the backend clients ask of the rest of the app: overlays, the app-wide reactions to a
// lost or refused connection, the next start-up step, the analytics and push channels.
class NetReactions {
 public:
  virtual ~NetReactions() = default;
  // Each reaction does nothing unless the app gives it a meaning.
  virtual void ChangeLoadProgress(float /*progress*/, std::string_view /*text*/) {}
  virtual void ShowDialog(DialogRequest /*dialog*/) {}
  virtual void ShowDebugTips(std::string_view /*text*/) {}
  virtual void LostConnect() {}
  virtual void Preserve() {}
  virtual void StartUp() {}
  virtual void OpenLoginPanel(const std::vector<std::string>& /*accounts*/) {}
  virtual void OpenServerPanel(std::function<void()> /*finish*/) {}
  virtual void OpenURL(std::string_view /*url*/) {}
  virtual void ExitApplication() {}
  virtual void ContactUS(std::string_view /*position*/, std::string_view /*body*/, int /*flag*/) {}
  virtual std::string GetString(std::string_view id) { return std::string(id); }
  virtual void SendFunnelEvent(std::string_view /*name*/) {}
  virtual void SendPurchaseValue(std::string_view /*revenue*/) {}
  virtual void SendAdsValue(double /*revenue*/) {}
  virtual void SetPushTags(const nlohmann::json& /*tags*/, std::string_view /*userId*/) {}
};

// The process-wide context of the backend clients, bound once at start-up (tests bind their
// own). Nothing here is owned.
struct NetServices {
  engine::WebClient* web = nullptr;
  NetReactions* reactions = nullptr;
  host::ScriptLayer* scripts = nullptr;
  DeviceFacts device;
  // Replaces the build's game-server base URL when not empty (ends with "/").
  std::string serverUrl;
  // Replace the build's base URLs of the other backends when not empty.
  std::string commonUrl;
  std::string supportUrl;
  // Request time-outs are given in seconds; tests shorten them by scaling this.
  int millisecondsPerTimeoutSecond = 1000;

  static void Bind(NetServices* services);
  static NetServices& Get();
};

}  // namespace bingo::net
