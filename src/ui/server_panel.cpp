/*
 * Keeps the tester's choices in GameData and the address in the input field until OK. Bind() must
 * succeed first, as opening, refreshing and OK use its widgets unchecked. OnOpenUI() stores the
 * callback and shows the panel, the choice buttons go through Choose() to refresh(), and PressOk()
 * checks the state, saves the address, hides the panel and runs the callback.
 */
#include "ui/server_panel.h"

#include <cctype>

#include "data/game_data.h"
#include "engine/scene_object.h"
#include "ui/static_ui_manager.h"

namespace bingo::ui {

ServerPanel* ServerPanel::Instance() {
  StaticUIManager* holder = StaticUIManager::Instance();
  return holder ? holder->panel_server : nullptr;
}

bool ServerPanel::Bind() {
  engine::SceneObject& root = object();
  txt = root.findComponent<engine::ui::Text>("window/txt");
  server_test = root.findComponent<engine::ui::Button>("window/server_test");
  server_release = root.findComponent<engine::ui::Button>("window/server_release");
  server_backups = root.findComponent<engine::ui::Button>("window/server_backups");
  hotfix_local = root.findComponent<engine::ui::Button>("window/hotfix_local");
  hotfix_server = root.findComponent<engine::ui::Button>("window/hotfix_server");
  hotfix_no = root.findComponent<engine::ui::Button>("window/hotfix_no");
  seclected = root.findComponent<engine::ui::Button>("window/seclected");
  inputip = root.findComponent<engine::ui::InputField>("window/inputip");
  // Hidden before the check, so the panel is out of sight even when Bind() fails.
  root.setActive(false);
  if (!txt || !server_test || !server_release || !server_backups || !hotfix_local || !hotfix_server || !hotfix_no ||
      !seclected || !inputip)
    return false;
  // Handlers are added only once all widgets are found. Bind once: a second successful call would
  // add them again, and each click would act twice.
  seclected->onClick().add([this] { PressOk(); });
  server_test->onClick().add([this] { Choose(debug, 0); });
  server_release->onClick().add([this] { Choose(release, 0); });
  server_backups->onClick().add([this] { Choose(backups, 0); });
  hotfix_local->onClick().add([this] { Choose(0, local); });
  hotfix_server->onClick().add([this] { Choose(0, server); });
  hotfix_no->onClick().add([this] { Choose(0, none); });
  return true;
}

std::string ServerPanel::GetServerName() {
  switch (data::GameData::ServerType()) {
    case -1:
      return "未选择";
    case debug:
      return "测试服";
    case release:
      return "正式服";
    case backups:
      return "备份服";
    default:
      return "";
  }
}

std::string ServerPanel::GetHotfixName() {
  switch (data::GameData::HotfixType()) {
    case -1:
      return "未选择";
    case none:
      return "不热更";
    case local:
      return "本地ip";
    case server:
      return "服务器";
    default:
      return "";
  }
}

bool ServerPanel::AddressAccepted(std::string_view address) {
  const std::size_t colon = address.find(':');
  std::string_view host = address.substr(0, colon);
  if (host.empty() || host.size() > 253) return false;
  // isalnum() and isdigit() are undefined for most negative values, so each char is cast to
  // unsigned first.
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (host.front() == '.' || host.front() == '-' || host.back() == '.' || host.back() == '-') return false;
  if (colon == std::string_view::npos) return true;
  std::string_view port = address.substr(colon + 1);
  // Five digits at most keep value within 99999, so it cannot overflow. "a:1:2" fails in the loop,
  // as its port "1:2" holds a colon.
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  // Ports "0" and "65536" fail here, while "00080" passes as 80.
  return value >= 1 && value <= 65535;
}

void ServerPanel::Choose(int serverType, int hotfixType) {
  // Zero means no change: Choose(debug, 0) sets the server and keeps the hot-update choice.
  if (serverType > 0) data::GameData::SetServerType(serverType);
  if (hotfixType > 0) data::GameData::SetHotfixType(hotfixType);
  refusal_.clear();
  refresh();
}

void ServerPanel::refresh() {
  txt->setText("当前选择 服务器: " + GetServerName() + " 热更服: " + GetHotfixName() +
               (refusal_.empty() ? "" : "\n" + refusal_));
}

void ServerPanel::OnOpenUI(std::function<void()> action) {
  finish = std::move(action);
  inputip->setText(data::GameData::Serverip());
  refusal_.clear();
  refresh();
  object().setActive(true);
}

bool ServerPanel::IsOpen() const {
  return object().activeSelf();
}

void ServerPanel::PressOk() {
  // A negative type means no choice yet; OK does nothing until both are made.
  if (data::GameData::ServerType() < 0 || data::GameData::HotfixType() < 0) return;
  const std::string address = inputip->text();
  if (data::GameData::HotfixType() == local) {
    if (address.empty()) return;
    // A local source is fetched from this address: only host[:port] is taken.
    if (!AddressAccepted(address)) {
      refusal_ = "host[:port]?";
      refresh();
      return;
    }
  }
  // Sources other than local skip the address check, so an empty text can be saved here.
  data::GameData::SetServerip(address);
  object().setActive(false);
  // Moved into a local first, so the callback may open the panel again and set a new finish
  // without replacing the function that is running.
  if (auto action = std::move(finish)) action();
}

}  // namespace bingo::ui
