#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace bingo::ui {

// Debug builds only: the tester's choice of game server and hot-update source (and, for a local
// hot-update server, its host[:port]) before the start-up goes on.
class ServerPanel final : public engine::Component {
 public:
  enum ServerType { debug = 1, release = 2, backups = 3 };
  enum HotFixType { none = 1, local = 2, server = 3 };

  engine::ui::Text* txt = nullptr;
  engine::ui::Button* server_test = nullptr;
  engine::ui::Button* server_release = nullptr;
  engine::ui::Button* server_backups = nullptr;
  engine::ui::Button* hotfix_local = nullptr;
  engine::ui::Button* hotfix_server = nullptr;
  engine::ui::Button* hotfix_no = nullptr;
  engine::ui::Button* seclected = nullptr;
  engine::ui::InputField* inputip = nullptr;
  std::function<void()> finish;

  static ServerPanel* Instance();
  // Finds and connects the widgets; the panel is hidden. False when one is missing.
  bool Bind();

  void OnOpenUI(std::function<void()> action);
  bool IsOpen() const;
  static std::string GetServerName();
  static std::string GetHotfixName();
  // A local server's address: a host name or IPv4 address, then an optional ":port" (1 to 65535).
  static bool AddressAccepted(std::string_view address);

  void Choose(int serverType, int hotfixType);
  void PressOk();

 private:
  void refresh();
  // What the last refused OK lacked, shown under the choices.
  std::string refusal_;
};

}  // namespace bingo::ui
