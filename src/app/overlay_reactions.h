#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_services.h"

namespace bingo::app {

// The window client's answers to the backend clients: the loading bar, the dialogs and tips on
// the always-present overlays, and the app-wide reactions of the global functions. The login
// screen is not part of this client yet: bound accounts are told in a dialog that goes on as a
// guest.
class OverlayReactions final : public net::NetReactions {
 public:
  // What quitting the app means here (the window closes).
  explicit OverlayReactions(std::function<void()> quit) : quit_(std::move(quit)) {}

  void ChangeLoadProgress(float progress, std::string_view text) override;
  void ShowDialog(net::DialogRequest dialog) override;
  void ShowDebugTips(std::string_view text) override;
  void LostConnect() override;
  void Preserve() override;
  void StartUp() override;
  void OpenLoginPanel(const std::vector<std::string>& accounts) override;
  void OpenServerPanel(std::function<void()> finish) override;
  void OpenURL(std::string_view url) override;
  void ExitApplication() override;
  void ContactUS(std::string_view position, std::string_view body, int flag) override;
  std::string GetString(std::string_view id) override;

 private:
  std::function<void()> quit_;
};

}  // namespace bingo::app
