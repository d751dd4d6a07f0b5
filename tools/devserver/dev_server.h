#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/devserver/hotfix_files.h"
#include "tools/devserver/round_settlement.h"
#include "tools/devserver/signature_check.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace bingo::devserver {

// A rule that spoils replies, for tests: for requests whose path (after the service's prefix,
// "upgrade/check") matches, or every path for "*", answer as `kind` says, `count` times (all
// when negative). Kinds: status=N (HTTP status N, empty body), empty (200, no body),
// delay=MS (then the normal reply), code=N (the envelope with code N and no data),
// notjson, nodata, notime, upgrade=N (the upgrade reply with that type).
struct FaultRule {
  std::string path;
  std::string kind;
  long arg = 0;
  int count = -1;
};
// "PATH:KIND[=ARG][xCOUNT]"; none (with the reason) when malformed.
bool ParseFaultRule(const std::string& text, FaultRule& out, std::string& error);

struct DevServerOptions {
  std::string host = "127.0.0.1";
  int port = 8780;  // 0: any free port
  std::filesystem::path dataDir;
  std::string tlsCert, tlsKey;
  std::vector<FaultRule> faults;
  // The hot-update files: a folder the bundle packer wrote (default: dataDir/hotfix).
  std::filesystem::path hotfixDir;
  std::vector<FileFaultRule> hotfixFaults;
  // Off: one request per connection, so that stopping never waits for idle clients.
  bool keepAlive = true;
  // The seed of the rounds dealt; 0 draws one at start.
  std::uint64_t roundSeed = 0;
  // One redacted line per request; standard error when empty.
  std::function<void(const std::string&)> log;
};

// One process serving stand-ins of the game server ("/api/"), the common analytics backend
// ("/common/"), the payment center ("/charge/pay"), the support center ("/support/") and the
// hot-update files ("/hotfix/"). Every signature, timestamp and token is checked. Rounds are dealt
// and settled by the stand-in itself ("bingo/rooms", "bingo/round", "bingo/settle"; see
// RoundSettlement), for the player whose token signs the request.
class DevServer {
 public:
  static constexpr long kTimestampWindowSeconds = 600;

  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  bool start(std::string& error);
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/" (https with TLS).
  std::string baseUrl() const;

  struct Seen {
    std::string service, path, method, signature, authorization;
    Fields fields;
    bool accepted = false;
    std::string reason;
    int duplicates = 0;
  };
  std::vector<Seen> seen() const;
  int duplicateCount() const;
  void addFault(FaultRule rule);
  HotfixFileServer& hotfix() { return *hotfix_; }
  // A token as a login would give it, for that player.
  std::string issueToken(const std::string& user = "dev-user");
  RoundSettlement& rounds() { return *rounds_; }

 private:
  void routes();
  void handle(const std::string& service, const std::string& path, const httplib::Request& req,
              httplib::Response& res);
  bool applyFault(const std::string& path, httplib::Response& res, std::string& kind);
  void gameReply(const std::string& path, const Fields& fields, const std::string& user,
                 httplib::Response& res, const std::string& fault);
  std::string userOf(const std::string& token) const;
  void log(const std::string& line);
  std::string readData(const std::string& name) const;

  DevServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<HotfixFileServer> hotfix_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, int> signatures_;
  int duplicates_ = 0;
  std::map<std::string, std::string> tokens_;  // token -> player
  std::map<std::string, std::string> guests_;  // device id -> guest player
  std::unique_ptr<RoundSettlement> rounds_;
  nlohmann::json slots_;
};

}  // namespace bingo::devserver
