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
  virtual void ChangeLoadProgress(float progress, std::string_view text) = 0;
  virtual void ShowDialog(DialogRequest dialog) = 0;
  virtual void ShowDebugTips(std::string_view text) = 0;
  virtual void LostConnect() = 0;
  virtual void Preserve() = 0;
  virtual void StartUp() = 0;
  virtual void OpenLoginPanel(const std::vector<std::string>& accounts) = 0;
  virtual void OpenServerPanel(std::function<void()> finish) = 0;
  virtual void OpenURL(std::string_view url) = 0;
  virtual void ExitApplication() = 0;
  virtual void ContactUS(std::string_view position, std::string_view body, int flag) = 0;
  virtual std::string GetString(std::string_view id) = 0;
  virtual void SendFunnelEvent(std::string_view name) = 0;
  virtual void SendPurchaseValue(std::string_view revenue) = 0;
  virtual void SendAdsValue(double revenue) = 0;
  virtual void SetPushTags(const nlohmann::json& tags, std::string_view userId) = 0;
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
