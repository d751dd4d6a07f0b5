/*
 * Drives the client's start-up from the command line and turns its outcome into an exit code.
 * RunHeadlessSession checks the arguments, hands a HeadlessReactions to a ClientHost and ticks the
 * world until that object holds a result or 60 seconds pass. Stages are reported from two sides:
 * the client's callbacks report the account check and the finished hot update, while the loop
 * polls for the upgrade check and the started scripts. The first result recorded, success or
 * failure, decides the run.
 */
#include "app/headless_session.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/client_host.h"
#include "engine/build_config.h"
#include "engine/paths.h"
#include "engine/web_request.h"
#include "host/app_facade.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "net/request_certificate.h"

namespace bingo::app {

namespace {

constexpr const char* kUsage =
    "usage: bingo-client --headless --server URL --exit-after STAGE [--home DIR] [--ca FILE]\n"
    "                    [--hot-update local --local-server HOST:PORT]\n"
    "  Runs the client's start-up without a window against the game server at URL (its API base,\n"
    "  e.g. http://127.0.0.1:8780/api/), prints one line per stage passed and exits 0 once STAGE\n"
    "  is passed; 1 with a one-line reason when the start-up ends in the lost-connection,\n"
    "  maintenance or update dialog, or STAGE is not reached within 60 s.\n"
    "  STAGE: upgrade-check    the upgrade reply is handled and the start-up goes on\n"
    "         account-check    the account check is answered: login panel or guest start\n"
    "         hot-update       the scripts and bundles are current\n"
    "         scripts-started  a fresh script state runs the updated scripts\n"
    "  --ca FILE   trust this PEM certificate for HTTPS (a local test authority)\n"
    "  --hot-update local --local-server HOST:PORT   (debug builds) fetch the hot update from\n"
    "              http://HOST:PORT/Android/StreamingAssets/ instead of the upgrade check's URL\n";

// The order is the order of the start-up. The values index kStageNames and are compared with the
// count of passed stages, so both lists must change together.
enum class Stage { UpgradeCheck = 0, AccountCheck, HotUpdate, ScriptsStarted };
constexpr const char* kStageNames[] = {"upgrade-check", "account-check", "hot-update", "scripts-started"};

// Every overlay and dialog becomes a line on standard output; the stages passed are counted.
class HeadlessReactions final : public net::NetReactions {
 public:
  explicit HeadlessReactions(Stage target) : target_(target) {}
  // Empty while the run goes on, then 0 once the target is passed or 1 after a failure. The
  // session loop stops as soon as it is set.
  std::optional<int> result;
  std::string reason;

  void ChangeLoadProgress(float progress, std::string_view text) override {
    // Rounded to whole percent so that small steps do not repeat a line: 0.421 and 0.424 both give
    // 42, and the second call prints nothing.
    int percent = static_cast<int>(std::lround(progress * 100));
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    std::printf("loading %d%%: %.*s\n", percent, static_cast<int>(text.size()), text.data());
  }
  void ShowDialog(net::DialogRequest dialog) override {
    std::printf("dialog \"%s\": %s\n", dialog.title.c_str(), dialog.text.c_str());
    end("the start-up ended in the dialog \"" + dialog.title + "\"");
  }
  void ShowDebugTips(std::string_view text) override {
    std::printf("tip: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  void LostConnect() override {
    std::printf("lost connection\n");
    end("the start-up ended in the lost-connection dialog");
  }
  void Preserve() override {
    std::printf("server maintenance\n");
    end("the server is in maintenance");
  }
  void StartUp() override {
    std::printf("next step: start-up (hot update, then scripts)\n");
    pass(Stage::AccountCheck);
    // If the account check or an earlier stage was the target, pass has just set the result, and
    // the hot update is not started.
    if (!result) host::AppFacade::Instance().StartUp();
  }
  void OpenLoginPanel(const std::vector<std::string>& accounts) override {
    std::printf("next step: login panel for %zu bound account(s)\n", accounts.size());
    pass(Stage::AccountCheck);
    // Without a window nobody can log in: the stages after the account check are not reached.
    if (!result) end("the account check asks for a login, which needs the screens");
  }
  // There is no panel to choose from, so the continuation is called at once and the start-up does
  // not wait.
  void OpenServerPanel(std::function<void()> finish) override { finish(); }
  void ExitApplication() override { end("the client was asked to quit"); }

  // Passes every stage up to `stage`; the run is over once the target is passed.
  void pass(Stage stage) {
    // Also reports stages that were skipped over. With target hot-update and nothing passed yet,
    // pass(AccountCheck) prints two stages and leaves passed_ at 2, not above the target's 2;
    // pass(HotUpdate) then makes it 3 and sets the result to 0. Calling again for a passed stage
    // does nothing, which lets the session loop call it on each frame.
    while (passed_ <= static_cast<int>(stage)) {
      std::printf("stage %s passed\n", kStageNames[passed_]);
      if (passed_ == 0) std::printf("upgrade check passed\n");
      ++passed_;
      if (passed_ > static_cast<int>(target_) && !result) result = 0;
    }
  }

 private:
  void end(const std::string& why) {
    // The first outcome stands, so a dialog that comes after the target was passed cannot turn
    // success into failure.
    if (result) return;
    result = 1;
    reason = why;
  }
  Stage target_;
  int passed_ = 0;
  int lastPercent_ = -1;
};

// Code 2 marks a run that could not begin; a start-up that fails or times out gives 1.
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
  std::string server, exitAfter, caFile, hotUpdate, localServer;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") continue;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::string* value = a == "--server"         ? &server
                         : a == "--ca"           ? &caFile
                         : a == "--exit-after"   ? &exitAfter
                         : a == "--hot-update"   ? &hotUpdate
                         : a == "--local-server" ? &localServer
                                                 : nullptr;
    // An option without a value falls through to the same error as an unknown one.
    if (value && i + 1 < args.size()) {
      *value = args[++i];
      continue;
    }
    return fail("unknown or incomplete argument '" + a + "' (see --headless --help)");
  }
  if (server.empty()) return fail("--headless needs --server URL");
  int target = -1;
  for (int s = 0; s < 4; ++s)
    if (exitAfter == kStageNames[s]) target = s;
  if (target < 0)
    return fail("--exit-after must be upgrade-check, account-check, hot-update or scripts-started");
  // Either option alone enters this check, so giving just one of the pair is refused instead of
  // being ignored.
  if (!hotUpdate.empty() || !localServer.empty()) {
    if (!engine::kDebugBuild) return fail("--hot-update local is for debug builds only");
    if (hotUpdate != "local" || localServer.empty())
      return fail("--hot-update local needs --local-server HOST:PORT");
    // The value is a bare host and port, so a full URL is refused for its slashes.
    if (localServer.find_first_of("/ \t") != std::string::npos)
      return fail("--local-server takes HOST:PORT, not '" + localServer + "'");
  }
  // ClientOptions expects the API base to end in a slash, so "/api" becomes "/api/". The empty
  // case was refused above, which back() needs.
  if (server.back() != '/') server += '/';
  engine::WebSecurity security = net::RequestCertificate::Security(caFile);
  if (std::string why = engine::checkWebUrl(server, security); !why.empty())
    return fail("cannot use server " + server + ": " + why);

  auto paths = engine::AppPaths::resolve(home);
  if (!paths.ensure()) return fail("cannot create the data folders");

  // Declared before the client so that it is destroyed after it: the host's handlers keep a
  // pointer to this object until their teardown.
  HeadlessReactions reactions(static_cast<Stage>(target));
  ClientOptions options;
  options.serverUrl = server;
  options.caFile = caFile;
  options.localHotUpdateServer = localServer;
  options.reactions = &reactions;
  options.hotUpdateFinished = [&reactions] { reactions.pass(Stage::HotUpdate); };
  ClientHost client(paths, options);
  std::printf("bingo-client: headless start-up against %s, until %s\n", server.c_str(), exitAfter.c_str());
  client.Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!reactions.result && std::chrono::steady_clock::now() < deadline) {
    // A fixed step with a sleep of about 1 ms, so simulated time can run faster than the 60 real
    // seconds of the deadline.
    client.world().tick(1.0f / 60.0f);
    // Fetched anew on each frame, as the manager may be null.
    net::HttpAPIManager* api = net::HttpAPIManager::Instance();
    // The chain has moved past the upgrade reply once the account check is in flight.
    if (api && api->LiveRequests() > 0 && !api->UpgradeWebURL().empty()) reactions.pass(Stage::UpgradeCheck);
    if (client.ScriptsStarted()) reactions.pass(Stage::ScriptsStarted);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!reactions.result) reactions.reason = "stage " + exitAfter + " not reached within 60 s";
  // An empty result here means the deadline passed, which counts as failure 1.
  int code = reactions.result.value_or(1);
  if (code != 0) std::printf("bingo-client: %s\n", reactions.reason.c_str());
  return code;
}

}  // namespace bingo::app
