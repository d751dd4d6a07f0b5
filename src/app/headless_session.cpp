#include "app/headless_session.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/client_data.h"
#include "data/local_data_tool.h"
#include "engine/paths.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/log_output.h"
#include "net/backend_transfer.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "net/request_certificate.h"

namespace bingo::app {

namespace {

constexpr const char* kUsage =
    "usage: bingo-client --headless --server URL --exit-after STAGE [--home DIR] [--ca FILE]\n"
    "  Runs the start-up chain without a window against the game server at URL (its API base,\n"
    "  e.g. http://127.0.0.1:8780/api/) and exits 0 once STAGE is passed, 1 when the chain ends\n"
    "  in the lost-connection, maintenance or update dialog.\n"
    "  STAGE: upgrade-check (the upgrade reply is handled and the start-up goes on)\n"
    "         account-check (the account check is answered: login panel or guest start)\n"
    "  --ca FILE   trust this PEM certificate for HTTPS (a local test authority)\n";

enum class Stage { UpgradeCheck, AccountCheck };

// The outcome the session waits for; every overlay and dialog becomes a line on standard output.
class HeadlessReactions final : public net::NetReactions {
 public:
  explicit HeadlessReactions(Stage stage) : stage_(stage) {}
  std::optional<int> result;

  void ChangeLoadProgress(float progress, std::string_view text) override {
    std::printf("loading %.0f%%: %.*s\n", progress * 100, static_cast<int>(text.size()), text.data());
  }
  void ShowDialog(net::DialogRequest dialog) override {
    std::printf("dialog \"%s\": %s\n", dialog.title.c_str(), dialog.text.c_str());
    result = 1;
  }
  void ShowDebugTips(std::string_view text) override {
    std::printf("tip: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  void LostConnect() override {
    std::printf("lost connection\n");
    result = 1;
  }
  void Preserve() override {
    std::printf("server maintenance\n");
    result = 1;
  }
  void StartUp() override { reached("start-up (hot update, then scripts)"); }
  void OpenLoginPanel(const std::vector<std::string>& accounts) override {
    reached("login panel for " + std::to_string(accounts.size()) + " bound account(s)");
  }
  void OpenServerPanel(std::function<void()> finish) override { finish(); }
  void ExitApplication() override { result = 1; }

  // The upgrade check is passed once the chain moves on: to the account check or the start-up.
  void upgradePassed() {
    if (stage_ == Stage::UpgradeCheck && !result) {
      std::printf("upgrade check passed\n");
      result = 0;
    }
  }

 private:
  void reached(const std::string& what) {
    std::printf("next step: %s\n", what.c_str());
    if (!result) result = 0;
  }
  Stage stage_;
};

int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-client: %s\n", reason.c_str());
  return 2;
}

}  // namespace

bool IsHeadlessRequest(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--headless") return true;
  return false;
}

int RunHeadlessSession(const std::optional<std::string>& home, const std::vector<std::string>& args) {
  // Progress lines interleave with the log on standard error in the order they happen.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string server, exitAfter, caFile;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") continue;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if ((a == "--server" || a == "--exit-after" || a == "--ca") && i + 1 < args.size()) {
      (a == "--server" ? server : a == "--ca" ? caFile : exitAfter) = args[++i];
      continue;
    }
    return fail("unknown or incomplete argument '" + a + "' (see --headless --help)");
  }
  if (server.empty()) return fail("--headless needs --server URL");
  if (exitAfter != "upgrade-check" && exitAfter != "account-check")
    return fail("--exit-after must be upgrade-check or account-check");
  if (server.back() != '/') server += '/';
  engine::WebSecurity security = net::RequestCertificate::Security(caFile);
  if (std::string why = engine::checkWebUrl(server, security); !why.empty())
    return fail("cannot use server " + server + ": " + why);

  auto paths = engine::AppPaths::resolve(home);
  if (!paths.ensure()) return fail("cannot create the data folders");
  ClientData data(paths.dataDir);

  engine::World world;
  engine::SceneObject* host = world.createObject("GameMain");
  host->markPersistent();
  host->addComponent<foundation::BasicEventsDispatcher>();

  engine::WebClient web(
      [](std::function<void()> a) { foundation::BasicEventsDispatcher::executeAction(std::move(a)); },
      security);
  const Stage stage = exitAfter == "upgrade-check" ? Stage::UpgradeCheck : Stage::AccountCheck;
  HeadlessReactions reactions(stage);
  net::NetServices services;
  services.web = &web;
  services.reactions = &reactions;
  services.serverUrl = server;
  data::LocalDataTool device = data::LocalDataTool::Plain();
  if (device.GetString("DeviveUDID").empty())
    device.SetString("DeviveUDID", "desktop-" + net::SecureRandomString(16, 16));
  services.device.udid = device.GetString("DeviveUDID");
  services.device.packageName = "com.bingo.client";
  services.device.timeZone = "UTC";
  services.device.language = "en";
  services.device.deviceName = "desktop";
  services.device.operatingSystem = "Linux";
  net::NetServices::Bind(&services);

  auto* api = host->addComponent<net::HttpAPIManager>();
  std::printf("bingo-client: headless start-up against %s, until %s\n", server.c_str(), exitAfter.c_str());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!reactions.result && std::chrono::steady_clock::now() < deadline) {
    world.tick(1.0f / 60.0f);
    // The chain has moved past the upgrade reply once the account check is in flight.
    if (api->LiveRequests() > 0 && api->UpgradeWebURL().size() > 0) reactions.upgradePassed();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int code = reactions.result.value_or(1);
  if (!reactions.result) std::printf("gave up: no outcome within 60 s\n");
  net::NetServices::Bind(nullptr);
  return code;
}

}  // namespace bingo::app
