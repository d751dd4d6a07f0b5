#include "net/net_services.h"

namespace bingo::net {

namespace {

// Stands in until the app binds its reactions: the client still runs, with nothing shown.
class NoReactions final : public NetReactions {
 public:
  void ChangeLoadProgress(float, std::string_view) override {}
  void ShowDialog(DialogRequest) override {}
  void ShowDebugTips(std::string_view) override {}
  void LostConnect() override {}
  void Preserve() override {}
  void StartUp() override {}
  void OpenLoginPanel(const std::vector<std::string>&) override {}
  void OpenServerPanel(std::function<void()>) override {}
  void OpenURL(std::string_view) override {}
  void ExitApplication() override {}
  void ContactUS(std::string_view, std::string_view, int) override {}
  std::string GetString(std::string_view id) override { return std::string(id); }
  void SendFunnelEvent(std::string_view) override {}
  void SendPurchaseValue(std::string_view) override {}
  void SendAdsValue(double) override {}
  void SetPushTags(const nlohmann::json&, std::string_view) override {}
};

NetServices*& bound() {
  static NetServices* s = nullptr;
  return s;
}

}  // namespace

void NetServices::Bind(NetServices* services) {
  bound() = services;
}

NetServices& NetServices::Get() {
  static NetServices unbound;
  static NoReactions none;
  NetServices& s = bound() ? *bound() : unbound;
  if (!s.reactions) s.reactions = &none;
  return s;
}

}  // namespace bingo::net
