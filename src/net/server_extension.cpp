/*
 * Decides how start-up goes on after the upgrade check and the account check. ParseUpgradeData
 * ends in a dialog, a lost-connection reaction or continueWith, which stores the hot-update
 * address and calls UpgradeCheckFinish. That step starts the game or asks for the account check,
 * whose data ParseUsersData turns into a login panel or a start. Outcomes reach the app through
 * the bound NetReactions.
 */
#include "net/server_extension.h"

#include <string>
#include <vector>

#include "data/game_data.h"
#include "engine/build_config.h"
#include "engine/web_request.h"
#include "foundation/json_tool.h"
#include "foundation/qv_debug.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"

namespace bingo::net {

namespace {

using foundation::JsonTool;
using foundation::QVDebug;

NetReactions& reactions() {
  // Looked up on each call, so dialog callbacks that run later use the reactions bound at that
  // time. Get() fills in a null pointer, which makes the dereference valid.
  return *NetServices::Get().reactions;
}

// Store and download addresses come from the server: only web addresses reach the browser.
void openLink(const std::string& url) {
  // The check returns the reason for a refusal; an empty text means the address may be opened.
  if (std::string why = engine::checkLinkUrl(url, engine::kDebugBuild); !why.empty()) {
    QVDebug::LogAlwaysConcat(">>>>>【更新】update address refused: ", why);
    return;
  }
  reactions().OpenURL(url);
}

// Sets the hot-update address and goes on; an empty address has nothing to update from and is
// treated like an unreadable reply.
void continueWith(const std::string& url) {
  HttpAPIManager* api = HttpAPIManager::Instance();
  if (!api || !api->SetUpgradeWebURL(url)) {
    QVDebug::LogAlwaysConcat(">>>>>【更新】no hot-update address in the upgrade reply, reconnect");
    reactions().LostConnect();
    return;
  }
  ServerExtension::UpgradeCheckFinish();
}

}  // namespace

bool ServerExtension::IsExistUpgradeData(const nlohmann::json& data) {
  return data.is_object() && data.contains(UpgradeStr);
}

// The result is false on every path, so callers learn the outcome from the reactions and not from
// the return value.
bool ServerExtension::ParseUpgradeData(const nlohmann::json& data) {
  reactions().ChangeLoadProgress(0.2f, "Loading resource");
  if (!IsExistUpgradeData(data)) {
    QVDebug::LogConcat(">>>>>没有获取到跟新类型，弹出断网重连");
    reactions().LostConnect();
    return false;
  }
  auto maintain = data.find("maintain");
  // Maintenance is tested before the upgrade type, so a non-null record stops start-up whatever
  // update is offered.
  if (maintain != data.end() && !maintain->is_null()) {
    DialogRequest d;
    d.text = JsonTool::GetString(&*maintain, "content", "");
    d.title = "Notice";
    d.button = "EXIT";
    d.confirm = [] { reactions().ExitApplication(); };
    reactions().ShowDialog(std::move(d));
    return false;
  }
  const std::string url = JsonTool::GetString(&data, URLStr, "");
  switch (JsonTool::GetInt(&data, UpgradeStr, 0)) {
    case static_cast<int>(UpgradeType::HotUpgrade):
      // The version is stored before continueWith, because that call can already run the next
      // start-up step.
      data::GameData::SetVersionCode(JsonTool::GetInt(&data, VersionStr, 0));
      continueWith(url);
      break;
    case static_cast<int>(UpgradeType::None):
      continueWith(url);
      break;
    case static_cast<int>(UpgradeType::ForceUpgrade): {
      DialogRequest d;
      d.text = "New version detected, update now? Or you will not be able to continue the game!";
      d.title = "Update";
      // The address is captured by value, since the button can be pressed after this function and
      // its locals are gone. Neither choice continues start-up.
      d.confirm = [url] { openLink(url); };
      d.close = [] { reactions().ExitApplication(); };
      d.showClose = true;
      reactions().ShowDialog(std::move(d));
      break;
    }
    case static_cast<int>(UpgradeType::SoftUpgrade): {
      const int version = JsonTool::GetInt(&data, VersionStr, 0);
      const std::string checkUrl = JsonTool::GetString(&data, CheckURLStr, "");
      // With 12 ignored, an offer of 12 goes on without a dialog, while 13 asks again.
      if (data::GameData::IgnoreVersion() >= version) {
        continueWith(checkUrl);
        break;
      }
      DialogRequest d;
      d.text = "New version found, update now?";
      d.title = "Update";
      d.confirm = [url] { openLink(url); };
      d.close = [version, checkUrl] {
        // Declining remembers this version and then goes on with the check address, not the
        // download address.
        data::GameData::SetIgnoreVersion(version);
        continueWith(checkUrl);
      };
      d.showClose = true;
      reactions().ShowDialog(std::move(d));
      break;
    }
    default:
      // Waiting here would leave the loading bar at 0.2 for good.
      QVDebug::LogAlwaysConcat(">>>>>【更新】unknown upgrade type ", data.at(UpgradeStr).dump(),
                               ", reconnect");
      // The key is known to exist from the test at the top, so data.at above cannot throw.
      reactions().LostConnect();
      break;
  }
  return false;
}

void ServerExtension::ParseUsersData(const nlohmann::json& data) {
  std::vector<std::string> accounts;
  if (data.is_object()) {
    auto list = data.find("exist_account");
    if (list != data.end() && list->is_array()) {
      for (const auto& a : *list)
        if (a.is_string()) accounts.push_back(a.get<std::string>());
    }
  }
  // Entries that are not strings were skipped, so a list without a single string starts the game
  // like an empty one.
  if (!accounts.empty()) {
    reactions().OpenLoginPanel(accounts);
  } else {
    reactions().StartUp();
  }
}

void ServerExtension::UpgradeCheckFinish() {
  // A stored player authorization makes the account check unnecessary.
  if (data::GameData::PlayerAuth().empty()) {
    if (HttpAPIManager* api = HttpAPIManager::Instance()) api->UsersCheck();
  } else {
    reactions().StartUp();
  }
}

}  // namespace bingo::net
