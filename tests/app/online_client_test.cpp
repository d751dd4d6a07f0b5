#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/client_host.h"
#include "app/overlay_reactions.h"
#include "app/script_round.h"
#include "engine/paths.h"
#include "foundation/log_output.h"
#include "tests/support/temp_dir.h"
#include "tools/devserver/dev_server.h"
#include "ui/dialog_panel.h"
#include "ui/game_globle_extansion.h"
#include "ui/load_panel.h"

namespace bingo::app {
namespace {

using round::BingoGameStatus;

// A certificate authority and a server certificate for 127.0.0.1, made for this run: release
// builds speak nothing but verified HTTPS.
bool makeTestTls(const std::filesystem::path& dir) {
  const std::string script = "cd '" + dir.string() +
                             "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1 "
                             "-subj /CN=bingo-test-ca && openssl req -newkey rsa:2048 -nodes -keyout server.key "
                             "-out server.csr -subj /CN=127.0.0.1 && printf 'subjectAltName=IP:127.0.0.1\\n"
                             "basicConstraints=CA:FALSE\\n' > ext.cnf && openssl x509 -req -in server.csr -CA "
                             "ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 -extfile ext.cnf";
  return std::system(("(" + script + ") >/dev/null 2>&1").c_str()) == 0;
}

devserver::DevServerOptions standIn(int port, const std::filesystem::path& tls) {
  devserver::DevServerOptions o;
  o.port = port;
  o.tlsCert = (tls / "server.pem").string();
  o.tlsKey = (tls / "server.key").string();
  o.dataDir = BINGO_DEVSERVER_DATA;
  o.hotfixDir = std::string(BINGO_DEVSERVER_DATA) + "/hotfix";
  o.log = [](const std::string&) {};
  return o;
}

// The client online against the stand-in, with its overlays, as the window runs it: the host's
// frames and the round's, with the network's answers arriving in real time.
class OnlineClientTest : public ::testing::Test {
 protected:
  OnlineClientTest() { foundation::LogOutput::startCapture(); }
  ~OnlineClientTest() override {
    ui::GameGlobleExtansion::SetRoundPort(nullptr);
    foundation::LogOutput::toStandardError();
  }
  // Runs frames until `done` holds or `seconds` of real time pass.
  bool pumpUntil(ClientHost& client, ScriptRound& rounds, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.world().tick(1.0f / 60.0f);
      rounds.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  bingo::testing::TempDir home;
};

TEST_F(OnlineClientTest, TheServerGoingAwayBringsTheLostConnectionDialogAndReconnectGoesOn) {
  bingo::testing::TempDir tls;
  ASSERT_TRUE(makeTestTls(tls.path())) << "openssl could not make the test certificates";
  auto server = std::make_unique<devserver::DevServer>(standIn(0, tls.path()));
  std::string error;
  ASSERT_TRUE(server->start(error)) << error;
  const int port = server->port();
  const std::string api = server->baseUrl() + "api/";

  auto paths = engine::AppPaths::resolve(home.path().string());
  ASSERT_TRUE(paths.ensure());
  bool quit = false;
  OverlayReactions reactions([&quit] { quit = true; });
  ClientOptions options;
  options.serverUrl = api;
  options.caFile = (tls.path() / "ca.pem").string();
  options.reactions = &reactions;
  ClientHost client(paths, options);
  ASSERT_EQ(client.OverlayError(), "");
  ScriptRound rounds({BINGO_CONTENT_DIR, paths.dataDir, true});
  ui::GameGlobleExtansion::SetRoundPort(&rounds);
  client.Start();
  EXPECT_TRUE(ui::LoadPanel::IsLoadPanelOpen());

  // Upgrade check, account check, hot update (with the stand-in's round), the scripts, the
  // bar to its end, the scripts' login: the round starts and the loading bar goes.
  ASSERT_TRUE(pumpUntil(client, rounds, [&] { return rounds.Status().has_value(); }, 60)) << "no round started";
  EXPECT_TRUE(client.ScriptsStarted());
  EXPECT_FALSE(ui::LoadPanel::IsLoadPanelOpen());
  ASSERT_TRUE(pumpUntil(client, rounds, [&] { return rounds.Status() == BingoGameStatus::Playing; }, 30));

  // The stand-in stops: the scripts' next check fails and the dialog comes, the round paused.
  server->stop();
  server.reset();
  ASSERT_TRUE(pumpUntil(client, rounds, [] { return ui::DialogPanel::IsOpen(); }, 30)) << "no dialog";
  EXPECT_EQ(ui::DialogPanel::Instance()->txt_title->text(), ui::DialogPanel::kLostTitle);
  EXPECT_EQ(rounds.Status(), BingoGameStatus::Pause);
  EXPECT_TRUE(ui::LoadPanel::IsLoadPanelOpen());

  // Back on the same port; Reconnect logs in again and the round goes on.
  server = std::make_unique<devserver::DevServer>(standIn(port, tls.path()));
  ASSERT_TRUE(server->start(error)) << error;
  ui::DialogPanel::Instance()->btn_confirm->press();
  EXPECT_FALSE(ui::DialogPanel::IsOpen());
  ASSERT_TRUE(pumpUntil(client, rounds, [&] { return rounds.Status() == BingoGameStatus::Playing; }, 30))
      << "the round did not go on";
  EXPECT_FALSE(ui::LoadPanel::IsLoadPanelOpen());
  EXPECT_FALSE(ui::DialogPanel::IsOpen());
  EXPECT_FALSE(quit);
  server->stop();
}

}  // namespace
}  // namespace bingo::app
