// Feeds any bytes as a game-server reply (status code and body) to the game API client's shared
// reply handling, with the record readers of the start-up calls as success handlers, and as the
// replies of the support center to its readers. A success handler runs only for a reply whose
// envelope says success; every other reply reaches a failed handler or one of the app's
// reactions; nothing crashes.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/local_data_tool.h"
#include "engine/log.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/json_tool.h"
#include "foundation/log_redaction.h"
#include "fuzz/support/memory_preferences.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "net/server_extension.h"
#include "net/support_center_server.h"

namespace {

using namespace bingo;

// Counts the reactions; runs the buttons of every dialog, as a player would press them.
class CountingReactions final : public net::NetReactions {
 public:
  int reactions = 0;
  std::vector<net::DialogRequest> dialogs;
  void ShowDialog(net::DialogRequest d) override {
    ++reactions;
    dialogs.push_back(std::move(d));
  }
  void LostConnect() override { ++reactions; }
  void Preserve() override { ++reactions; }
  void StartUp() override { ++reactions; }
  void OpenLoginPanel(const std::vector<std::string>&) override { ++reactions; }
};

struct Client {
  engine::World world;
  fuzzing::MemoryPreferences plain, secure;
  CountingReactions reactions;
  net::NetServices services;
  net::HttpAPIManager* api = nullptr;

  Client() {
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    data::LocalDataTool::Bind(&plain, &secure);
    services.reactions = &reactions;
    services.serverUrl = "https://game.example/api/";
    services.device.udid = "fuzz-device";
    services.device.timeZone = "UTC";
    net::NetServices::Bind(&services);
    engine::SceneObject* main = world.createObject("GameMain");
    main->addComponent<foundation::BasicEventsDispatcher>();
    api = main->addComponent<net::HttpAPIManager>();
  }
};

Client& client() {
  static Client* c = new Client();
  return *c;
}

// The envelope's own verdict, read here without the client's code: a JSON object with "data",
// a "code" that reads as 0 and a "time" in whole seconds.
bool envelopeSaysSuccess(std::int64_t status, const std::optional<std::string>& body) {
  if (status != 200 || !body) return false;
  auto reply = foundation::JsonTool::Parse(*body);
  if (!reply || !reply->is_object() || !reply->contains("data")) return false;
  if (foundation::JsonTool::GetLong(&*reply, "code", 1000) != 0) return false;
  auto time = reply->find("time");
  if (time == reply->end()) return false;
  if (time->is_number_integer()) return true;
  if (!time->is_string()) return false;
  const std::string& t = time->get_ref<const std::string&>();
  std::int64_t seconds = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), seconds);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Client& c = client();
  const std::uint8_t endpoint = data[0] % 3;
  static constexpr std::int64_t kStatuses[] = {200, 200, 200, 200, 200, 200, 0, 404, 500, 302};
  const std::int64_t status = kStatuses[(data[1] & 0x7f) % 10];
  std::optional<std::string> body;
  if (!(data[1] & 0x80)) body.emplace(reinterpret_cast<const char*>(data + 2), size - 2);

  auto request = c.api->CreateRequest(endpoint == 0   ? net::HttpAPIManager::API_Upgrade_Check
                                      : endpoint == 1 ? net::HttpAPIManager::API_User_Check
                                                      : net::HttpAPIManager::API_Get_Address,
                                      net::HttpAPIManager::method_post);
  if (endpoint == 0)
    request->AddSuccessedHandler([](const nlohmann::json& d) { net::ServerExtension::ParseUpgradeData(d); });
  if (endpoint == 1)
    request->AddSuccessedHandler([](const nlohmann::json& d) { net::ServerExtension::ParseUsersData(d); });
  int succeeded = 0, failed = 0;
  request->AddSuccessedHandler([&](const nlohmann::json&) { ++succeeded; });
  request->AddFailedHandler([&](int, const std::optional<std::string>&) { ++failed; });

  c.reactions.reactions = 0;
  c.reactions.dialogs.clear();
  c.api->OnRequestComplete(status, body, *request);
  const bool success = envelopeSaysSuccess(status, body);
  if (succeeded > 0 && (!success || failed > 0)) std::abort();
  if (!success && failed == 0 && c.reactions.reactions == 0) std::abort();  // a refusal went unheard
  if (succeeded > 1 || failed > 1) std::abort();

  for (auto& d : std::vector<net::DialogRequest>(std::move(c.reactions.dialogs))) {
    if (d.confirm) d.confirm();
    if (d.close) d.close();
  }
  if (body) {
    c.api->SuccessDefaultAction(*body);
    foundation::RedactSecrets(*body);
    net::SupportCenterServer::KycTokenOf(static_cast<int>(status), *body);
    net::SupportCenterServer::AgeCheckOf(static_cast<int>(status), *body);
  }
  // Follow-up calls (the account check after an upgrade reply) fail at once without a web
  // client; their queued completions run here, and nothing is left for the next input.
  c.world.tick(0.0f);
  c.api->Logout();
  return 0;
}
