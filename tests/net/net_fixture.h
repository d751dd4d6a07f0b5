/*
 * Runs the backend clients against a real HTTP server on loopback, so a test covers the whole path
 * from request to recorded reaction. The constructor starts the server, points the shared service
 * settings at it and binds them; the destructor stops the server and unbinds them. Completions go
 * through the world's main-thread queue, so a test must keep frames running while it waits. What
 * the clients ask of the app ends up as plain data on the recorder, to be compared afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/game_data.h"
#include "engine/build_config.h"
#include "engine/web_request.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "tests/data/player_data_fixture.h"
#include "tests/support/frame_fixture.h"
#include "tools/devserver/dev_server.h"

namespace bingo::net::testing {

// Everything the backend clients ask of the app, recorded.
class RecordingReactions final : public NetReactions {
 public:
  std::vector<std::string> calls;
  std::vector<DialogRequest> dialogs;
  std::vector<std::string> accounts;
  std::vector<std::string> events;
  nlohmann::json tags;

  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  void ChangeLoadProgress(float p, std::string_view text) override {
    // The cast truncates, so 0.756 is recorded as "progress 75 ...".
    calls.push_back("progress " + std::to_string(static_cast<int>(p * 100)) + " " + std::string(text));
  }
  void ShowDialog(DialogRequest d) override {
    // The title is read before the request is moved into dialogs on the next line.
    calls.push_back("dialog " + d.title);
    dialogs.push_back(std::move(d));
  }
  void ShowDebugTips(std::string_view t) override { calls.push_back("tip " + std::string(t)); }
  void LostConnect() override { calls.push_back("LostConnect"); }
  void Preserve() override { calls.push_back("Preserve"); }
  void StartUp() override { calls.push_back("StartUp"); }
  void OpenLoginPanel(const std::vector<std::string>& a) override {
    calls.push_back("LoginPanel");
    accounts = a;
  }
  // Calls finish before returning, as if the player had chosen at once; finish must not be empty,
  // or std::function throws.
  void OpenServerPanel(std::function<void()> finish) override {
    calls.push_back("ServerPanel");
    finish();
  }
  void OpenURL(std::string_view url) override { calls.push_back("OpenURL " + std::string(url)); }
  void ExitApplication() override { calls.push_back("Exit"); }
  void ContactUS(std::string_view position, std::string_view, int) override {
    calls.push_back("ContactUS " + std::string(position));
  }
  // The id stays visible in the result, so a test can tell which text was asked for without any
  // translations loaded.
  std::string GetString(std::string_view id) override { return "text:" + std::string(id); }
  // Funnel events go to their own list, so count() does not see them.
  void SendFunnelEvent(std::string_view name) override { events.emplace_back(name); }
  void SendPurchaseValue(std::string_view v) override { calls.push_back("PurchaseValue " + std::string(v)); }
  // std::to_string writes six decimals: 0.5 becomes "AdsValue 0.500000".
  void SendAdsValue(double v) override { calls.push_back("AdsValue " + std::to_string(v)); }
  void SetPushTags(const nlohmann::json& t, std::string_view) override { tags = t; }
};

// A certificate authority and a server certificate for 127.0.0.1, made with openssl for this
// test run only.
struct TestAuthority {
  bingo::testing::TempDir dir;
  bool ok = false;
  TestAuthority() {
    const std::string d = dir.path().string();
    // One shell command, so the cd holds for all the steps and the first failure ends the chain.
    // The authority signs the server certificate, which lets a client given ca.pem verify it; the
    // address is put in subjectAltName because clients match an IP address there.
    const std::string cmd =
        "cd '" + d + "' && " +
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1 -subj "
        "/CN=bingo-test-ca "
        ">/dev/null 2>&1 && "
        "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1 "
        ">/dev/null 2>&1 "
        "&& printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 "
        "-extfile ext.cnf >/dev/null 2>&1";
    // The tools' output is discarded, so a failed step shows only as ok being false.
    ok = std::system(cmd.c_str()) == 0;
  }
  std::string file(const char* name) const { return (dir / name).string(); }
};

// The certificates are made on the first call and shared by the whole process, which spares every
// further test the key generation.
inline const TestAuthority& authority() {
  static TestAuthority a;
  return a;
}

// The stand-in server on a free loopback port, a world with the main-thread queue, fresh player
// data (the test server chosen), and the clients bound to the server. Every log line, the
// client's and the server's, is kept for scanning.
// Release builds speak only HTTPS, so there the server always runs with the test authority.
class NetTest : public data::testing::PlayerDataTest {
 protected:
  // In a debug build authority() is not called here, so these defaults do not need openssl.
  static std::string buildCert() { return engine::kDebugBuild ? "" : authority().file("server.pem"); }
  static std::string buildKey() { return engine::kDebugBuild ? "" : authority().file("server.key"); }
  static std::string buildCa() { return engine::kDebugBuild ? "" : authority().file("ca.pem"); }

  NetTest() : NetTest(buildCert(), buildKey(), buildCa()) {}
  // Derived fixtures can pass their own certificate, key and authority here.
  NetTest(std::string tlsCert, std::string tlsKey, std::string caFile)
      : web([](std::function<void()> a) { foundation::BasicEventsDispatcher::executeAction(std::move(a)); },
            engine::WebSecurity{engine::kDebugBuild, caFile}),
        server(serverOptions(std::move(tlsCert), std::move(tlsKey))) {
    host = world.createObject("GameMain");
    host->markPersistent();
    host->addComponent<foundation::BasicEventsDispatcher>();
    data::GameData::SetServerType(1);
    std::string error;
    started = server.start(error);
    // EXPECT rather than ASSERT, since ASSERT returns and a constructor cannot. The test body
    // therefore still runs after a failed start.
    EXPECT_TRUE(started) << error;
    services.web = &web;
    services.reactions = &reactions;
    // Read after start(), because with port 0 the real port is known only then. baseUrl() already
    // ends in a slash.
    services.serverUrl = server.baseUrl() + "api/";
    services.commonUrl = server.baseUrl() + "common/";
    services.supportUrl = server.baseUrl() + "support/";
    // Time-outs of 10 s and 5 s become 1 s and 0.5 s.
    services.millisecondsPerTimeoutSecond = 100;
    services.device.udid = "dev-bound-device";
    services.device.packageName = "com.bingo.client";
    services.device.timeZone = "UTC";
    services.device.idfa = "idfa-1";
    services.device.attributionId = "af-1";
    // The clients reach this member by pointer, so the destructor has to unbind it before it goes
    // away.
    NetServices::Bind(&services);
  }
  ~NetTest() override {
    if (HasFailure()) {
      // A frame of zero length gives queued work a last chance to run before the logs are printed.
      world.tick(0.0f);
      for (const auto& line : allLogs()) std::fprintf(stderr, "%s\n", line.c_str());
    }
    // Stopped here and not left to the member's destructor: the log callback uses serverLogMutex
    // and serverLog, which are declared after server and so destroyed before it.
    server.stop();
    NetServices::Bind(nullptr);
  }

  devserver::DevServerOptions serverOptions(std::string cert = buildCert(), std::string key = buildKey()) {
    devserver::DevServerOptions o;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    o.port = 0;
    o.keepAlive = false;
    o.dataDir = BINGO_DEVSERVER_DATA;
    o.tlsCert = std::move(cert);
    o.tlsKey = std::move(key);
    // Only stored at this point. The constructor calls this function before serverLogMutex exists,
    // so the server must not log until the constructor body starts it.
    o.log = [this](const std::string& line) {
      std::lock_guard lock(serverLogMutex);
      serverLog.push_back(line);
    };
    return o;
  }

  // Runs frames until done() holds or `seconds` pass; gives whether it held.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame, also when done() held from the start, so that work queued by the last frame
    // gets run.
    world.tick(1.0f / 60.0f);
    return true;
  }
  // Runs frames for a while (to see that nothing more happens).
  void pumpFor(double seconds) {
    // The condition never holds, so running out of time is the normal end and the result is
    // ignored.
    pumpUntil([] { return false; }, seconds);
  }

  // Client lines come first, then the server's; the two are not merged by time.
  std::vector<std::string> allLogs() {
    std::vector<std::string> out = foundation::LogOutput::captured();
    std::lock_guard lock(serverLogMutex);
    out.insert(out.end(), serverLog.begin(), serverLog.end());
    return out;
  }

  engine::World world;
  engine::SceneObject* host = nullptr;
  engine::WebClient web;
  devserver::DevServer server;
  bool started = false;
  RecordingReactions reactions;
  NetServices services;
  // Guards serverLog, which the server's log callback fills while the test may be reading it.
  std::mutex serverLogMutex;
  std::vector<std::string> serverLog;
};

}  // namespace bingo::net::testing
