#include "tools/devserver/dev_server.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/build_settings.h"
#include "foundation/log_redaction.h"
#include "tools/devserver/round_dealing.h"

namespace bingo::devserver {

namespace {

using nlohmann::json;
namespace settings = data::settings;

// Whole seconds since the epoch, used both in replies and to check the clients' timestamps.
long long now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Gives two digits per byte, so 24 bytes become 48 characters.
std::string randomHex(int bytes) {
  std::vector<unsigned char> b(static_cast<std::size_t>(bytes));
  RAND_bytes(b.data(), bytes);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : b) out += {hex[c >> 4], hex[c & 15]};
  return out;
}

const std::set<std::string> kGamePaths = {
    "upgrade/check",     "user/exist_account", "user/email_login", "support/set_user_organic",
    "idfa_appsflyer_id", "state/get",          "invite/regist",    "slots_bingo/slots",
    "slots_bingo/skill", "slots_bingo/next",  "user/guest_login", "bingo/rooms",
    "bingo/round",       "bingo/settle"};
const std::set<std::string> kNoAuthPaths = {"upgrade/check", "user/exist_account", "user/email_login",
                                            "user/guest_login"};
// Used to route requests at the root. handle() tests the same two paths by itself, so a new
// support endpoint has to be added in both places.
const std::set<std::string> kSupportPaths = {"api/v1/kyc/access_token", "api/v1/age_check/verify"};
const std::set<std::string> kCommonPaths = {"api/login", "api/purchase_worth", "api/ad_worth",
                                            "api/ab_test_tag", "api/game_event"};

std::string gameKey() {
  return settings::SAMSUNG_EDITION ? settings::SM_SERVER_KEY : settings::GP_SERVER_KEY;
}

// Test and release keys are both accepted. The result is empty for an unknown app key, which
// handle() turns into a refusal; any service other than "common" and "charge" looks in the support
// table.
std::string secretFor(const std::string& service, const std::string& appKey) {
  const std::map<std::string, std::string> common = {
      {settings::GP_GENERAL_APP_KEY, settings::GP_GENERAL_SECRET_KEY},
      {settings::SM_GENERAL_APP_KEY, settings::SM_GENERAL_SECRET_KEY}};
  const std::map<std::string, std::string> charge = {
      {settings::GP_CHARGE_APP_KEY_TEST, settings::GP_CHARGE_APP_SECRET_TEST},
      {settings::GP_CHARGE_APP_KEY_RELEASE, settings::GP_CHARGE_APP_SECRET_RELEASE},
      {settings::SM_CHARGE_APP_KEY_TEST, settings::SM_CHARGE_APP_SECRET_TEST},
      {settings::SM_CHARGE_APP_KEY_RELEASE, settings::SM_CHARGE_APP_SECRET_RELEASE}};
  const std::map<std::string, std::string> support = {
      {settings::SUPPORT_APP_KEY_TEST, settings::SUPPORT_APP_SECRET_TEST},
      {settings::SUPPORT_APP_KEY_RELEASE, settings::SUPPORT_APP_SECRET_RELEASE}};
  const auto& table = service == "common" ? common : service == "charge" ? charge : support;
  auto it = table.find(appKey);
  return it == table.end() ? std::string() : it->second;
}

// A missing parameter and an empty one read the same.
std::string field(const Fields& f, const std::string& name) {
  auto it = f.find(name);
  return it == f.end() ? std::string() : it->second;
}

void replyJson(httplib::Response& res, const json& body, int status = 200) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

// A null pointer leaves "data" out of the reply altogether, which differs from sending it with a
// null value.
json envelope(int code, const json* data) {
  json out = {{"code", code}, {"time", now()}};
  if (data) out["data"] = *data;
  return out;
}

}  // namespace

bool ParseFaultRule(const std::string& text, FaultRule& out, std::string& error) {
  // The last colon splits, so the path may contain one. "user/email_login:status=503x2" gives that
  // path, count 2, argument 503 and kind "status"; the parts come off from the right, count before
  // argument.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    error = "a fault rule is PATH:KIND[=ARG][xCOUNT]";
    return false;
  }
  out = FaultRule{};
  out.path = text.substr(0, colon);
  std::string kind = text.substr(colon + 1);
  // Only an "x" followed by nothing but digits is a count. Without one the rule keeps its default
  // count.
  if (auto x = kind.rfind('x'); x != std::string::npos && x + 1 < kind.size() &&
                                kind.find_first_not_of("0123456789", x + 1) == std::string::npos) {
    out.count = std::stoi(kind.substr(x + 1));
    kind.resize(x);
  }
  if (auto eq = kind.find('='); eq != std::string::npos) {
    std::string arg = kind.substr(eq + 1);
    // At most nine digits, which fits a long even where that has 32 bits.
    if (arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos || arg.size() > 9) {
      error = "fault argument must be a number: " + text;
      return false;
    }
    out.arg = std::stol(arg);
    kind.resize(eq);
  }
  static const std::set<std::string> kinds = {"status",  "empty",  "delay",  "code",
                                              "notjson", "nodata", "notime", "upgrade"};
  if (!kinds.count(kind)) {
    error = "unknown fault kind '" + kind + "'";
    return false;
  }
  out.kind = kind;
  return true;
}

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)) {
  hotfix_ = std::make_unique<HotfixFileServer>(
      options_.hotfixDir.empty() ? options_.dataDir / "hotfix" : options_.hotfixDir, options_.hotfixFaults,
      [this](const std::string& line) { log(line); });
  std::string slots = readData("slots.json");
  slots_ = json::parse(slots, nullptr, false);
  if (!slots_.is_object()) slots_ = json::object();
  std::uint64_t seed = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
  rounds_ = std::make_unique<RoundSettlement>(ReadRooms(readData("rooms.json")), SampleDealer(), VerifyWithReplay,
                                              [] { return now(); }, options_.roundSeed ? options_.roundSeed : seed);
}

DevServer::~DevServer() {
  // The listening thread uses this object, and destroying a std::thread that is still joinable
  // ends the program.
  stop();
}

// A file that cannot be opened reads as empty text; the callers then fall back to a default when
// parsing fails.
std::string DevServer::readData(const std::string& name) const {
  std::ifstream in(options_.dataDir / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool DevServer::start(std::string& error) {
  if (!options_.tlsCert.empty()) {
    server_ = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
    if (!static_cast<httplib::SSLServer&>(*server_).is_valid()) {
      error = "cannot use the TLS certificate or key";
      return false;
    }
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // The routes are registered before the thread starts listening, so the first request already
  // finds them.
  routes();
  // Port 0 lets the system choose, and port_ holds the real number afterwards. Binding happens on
  // the caller's thread so that a failure can be returned from here.
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.host.c_str());
  } else {
    port_ = server_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that has begun listening: wait for it, so that a stop right
  // after the start cannot leave the listening thread running for good.
  for (int i = 0; i < 30000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!server_->is_running()) {
    error = "the server did not start listening";
    stop();
    return false;
  }
  return true;
}

void DevServer::stop() {
  if (hotfix_) hotfix_->Stop();
  if (server_) server_->stop();
  // listen_after_bind() returns once the server is stopped, so the join has to follow that call.
  // After the join the thread is no longer joinable, and a second stop() skips it.
  if (thread_.joinable()) thread_.join();
}

// The port is known only after start() has bound it. Callers append paths straight after the
// closing slash.
std::string DevServer::baseUrl() const {
  return std::string(options_.tlsCert.empty() ? "http" : "https") + "://" + options_.host + ":" +
         std::to_string(port_) + "/";
}

// Returns a copy, so the caller can read it while requests keep adding to the original.
std::vector<DevServer::Seen> DevServer::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

int DevServer::duplicateCount() const {
  std::lock_guard lock(mutex_);
  return duplicates_;
}

// Rules may be added while the server runs. They go to the end, so an older rule for the same path
// is used first.
void DevServer::addFault(FaultRule rule) {
  std::lock_guard lock(mutex_);
  options_.faults.push_back(std::move(rule));
}

std::string DevServer::issueToken(const std::string& user) {
  std::string token = randomHex(24);
  std::lock_guard lock(mutex_);
  tokens_[token] = user;
  return token;
}

// Redacts before choosing the output, because handle() passes in the full parameters and the
// authorization header.
void DevServer::log(const std::string& line) {
  std::string redacted = foundation::RedactSecrets(line);
  if (options_.log) {
    options_.log(redacted);
  } else {
    std::fprintf(stderr, "%s\n", redacted.c_str());
  }
}

void DevServer::routes() {
  // Request bodies are limited to 1 MiB.
  server_->set_payload_max_length(1 << 20);
  // A maximum of 1 closes the connection after each reply.
  if (!options_.keepAlive) server_->set_keep_alive_max_count(1);
  // Replies go out as headers and body in separate writes; without this each waits for an ACK.
  server_->set_tcp_nodelay(true);
  auto bind = [this](const std::string& service) {
    // The service is captured by value, since the handler lives on after routes() returns.
    return [this, service](const httplib::Request& req, httplib::Response& res) {
      handle(service, req.matches[1], req, res);
    };
  };
  // The build settings name the other backends at their own roots ("https://HOST:PORT/api/login"),
  // so those paths are theirs under "/api/" too.
  auto atRoot = [this](const httplib::Request& req, httplib::Response& res) {
    // "/api/login" becomes "api/login" and goes to the common service, while "/api/state/get"
    // matches neither set and goes to the game service as "state/get".
    const std::string path = "api/" + std::string(req.matches[1]);
    if (kCommonPaths.count(path)) return handle("common", path, req, res);
    if (kSupportPaths.count(path)) return handle("support", path, req, res);
    handle("game", req.matches[1], req, res);
  };
  server_->Get(R"(/api/(.+))", atRoot);
  server_->Post(R"(/api/(.+))", atRoot);
  server_->Post(R"(/common/(.+))", bind("common"));
  // The pattern admits just "pay", which is why handle() treats any charge path as known.
  server_->Post(R"(/charge/(pay))", bind("charge"));
  server_->Get(R"(/support/(.+))", bind("support"));
  server_->Post(R"(/support/(.+))", bind("support"));
  hotfix_->Mount(*server_);
}

// True means the reply is already written. False means the caller still has to build the normal
// one, with `kind` telling gameReply() what to change in it, or empty for no change.
bool DevServer::applyFault(const std::string& path, httplib::Response& res, std::string& kind) {
  FaultRule rule;
  {
    std::lock_guard lock(mutex_);
    // The first usable match wins. A count of 0 is used up and skipped, so a later rule for the
    // same path takes over; a positive count drops by one per use, and a negative one lasts
    // without limit.
    auto it = std::find_if(options_.faults.begin(), options_.faults.end(), [&](const FaultRule& f) {
      return f.count != 0 && (f.path == "*" || f.path == path);
    });
    if (it == options_.faults.end()) return false;
    if (it->count > 0) --it->count;
    // Copied so that the lock is released before a delay sleeps; other requests go on meanwhile.
    rule = *it;
  }
  kind = rule.kind;
  if (rule.kind == "delay") {
    std::this_thread::sleep_for(std::chrono::milliseconds(rule.arg));
    kind.clear();
    return false;
  }
  if (rule.kind == "status") {
    res.status = static_cast<int>(rule.arg);
    return true;
  }
  if (rule.kind == "empty") {
    res.status = 200;
    return true;
  }
  if (rule.kind == "notjson") {
    res.status = 200;
    res.set_content("<html>not json</html>", "text/html");
    return true;
  }
  if (rule.kind == "code") {
    replyJson(res, envelope(static_cast<int>(rule.arg), nullptr));
    return true;
  }
  // An upgrade fault carries its argument in the text, as "upgrade=2", which gameReply() takes
  // apart again. These three kinds have an effect only on game replies.
  kind = rule.kind + (rule.kind == "upgrade" ? "=" + std::to_string(rule.arg) : "");
  return false;  // nodata, notime and upgrade shape the normal reply
}

void DevServer::handle(const std::string& service, const std::string& path, const httplib::Request& req,
                       httplib::Response& res) {
  Seen seen;
  seen.service = service;
  seen.path = path;
  seen.method = req.method;
  seen.authorization = req.get_header_value("authorization");

  // The parameters: a JSON object of texts for game-server POSTs, else the query or the form.
  std::string refusal;
  if (service == "game" && req.method == "POST") {
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) refusal = "body is not a JSON object";
    for (auto it = body.begin(); refusal.empty() && it != body.end(); ++it) {
      if (!it.value().is_string())
        refusal = "parameter " + it.key() + " is not a text";
      else
        seen.fields.emplace(it.key(), it.value().get<std::string>());
    }
  } else {
    for (const auto& [k, v] : req.params) seen.fields.emplace(k, v);
  }
  for (auto it = seen.fields.begin(); refusal.empty() && it != seen.fields.end(); ++it)
    if (seen.fields.count(it->first) > 1) refusal = "parameter " + it->first + " repeats";
  seen.signature = field(seen.fields, "signature");

  bool known = service == "game"     ? kGamePaths.count(path) > 0
               : service == "common" ? kCommonPaths.count(path) > 0
               : service == "charge"
                   ? true
                   : (path == "api/v1/kyc/access_token" || path == "api/v1/age_check/verify");
  if (!known) refusal = "unknown endpoint";

  int code = 0;
  if (refusal.empty()) {
    std::string expected;
    if (service == "game") {
      expected = ExpectedGameSignature(seen.fields, seen.authorization, gameKey());
    } else {
      std::string secret = secretFor(service, field(seen.fields, "app_key"));
      if (secret.empty())
        refusal = "unknown app key";
      else if (service == "common")
        expected = ExpectedCommonSignature(seen.fields, field(seen.fields, "app_key"), secret);
      else
        expected = ExpectedCenterSignature(seen.fields, secret);
    }
    if (refusal.empty() && (seen.signature.empty() || seen.signature != expected)) {
      refusal = "bad signature";
      code = 1001;
    }
  }
  if (refusal.empty()) {
    const std::string stamp = field(seen.fields, "timestamp");
    long long t = 0;
    try {
      t = std::stoll(stamp);
    } catch (...) {
      t = 0;
    }
    if (std::llabs(now() - t) > kTimestampWindowSeconds) {
      refusal = "timestamp outside the window";
      code = 1002;
    }
  }
  if (refusal.empty() && service == "game" && !kNoAuthPaths.count(path)) {
    std::lock_guard lock(mutex_);
    if (!tokens_.count(seen.authorization) || seen.authorization.empty()) {
      refusal = "unknown token";
      code = 1100;
    }
  }
  seen.accepted = refusal.empty();
  seen.reason = refusal;
  {
    std::lock_guard lock(mutex_);
    int& count = signatures_[service + " " + path + " " + seen.signature];
    seen.duplicates = count++;
    if (seen.duplicates > 0) ++duplicates_;
    seen_.push_back(seen);
  }

  std::string shown;
  for (const auto& [k, v] : seen.fields) shown += (shown.empty() ? "" : "&") + k + "=" + v;
  std::string fault;
  if (!seen.accepted) {
    // Refusals come as the reply each client reads as a failure.
    if (service == "game")
      replyJson(res, envelope(code == 0 ? 1000 : code, nullptr));
    else
      replyJson(res, json{{"code", 403}, {"msg", refusal}}, 403);
  } else if (!applyFault(path, res, fault)) {
    if (service == "game") {
      gameReply(path, seen.fields, userOf(seen.authorization), res, fault);
    } else if (service == "common") {
      replyJson(res,
                json{{"code", 0}, {"msg", "ok"}, {"data", {{"user_id", field(seen.fields, "user_id")}}}});
    } else if (service == "charge") {
      replyJson(res, json{{"code", 0}, {"data", {{"order_id", "dev-" + randomHex(6)}}}});
    } else if (path == "api/v1/kyc/access_token") {
      replyJson(res, json{{"status", 1}, {"data", {{"token", "kyc-" + randomHex(8)}}}});
    } else {
      replyJson(res, json{{"status", 1},
                          {"request_id", "req-" + randomHex(4)},
                          {"data",
                           {{"blackliststatus", "clear"},
                            {"avstatus",
                             {{"status", "1"},
                              {"acmethod", "card"},
                              {"acchannel", "dev"},
                              {"agecheckid", randomHex(4)},
                              {"statustext", "verified"},
                              {"ageverifiedid", randomHex(4)}}}}}});
    }
  }
  log("[devserver] " + req.method + " " + req.path + " " + service + " " + std::to_string(res.status) + " " +
      (seen.accepted ? "accepted" : "refused (" + refusal + ")") +
      (seen.duplicates ? " duplicate " + std::to_string(seen.duplicates) : "") +
      (fault.empty() ? "" : " fault " + fault) + " " + shown + " authorization=" + seen.authorization);
}

std::string DevServer::userOf(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto it = tokens_.find(token);
  return it == tokens_.end() ? std::string() : it->second;
}

void DevServer::gameReply(const std::string& path, const Fields& fields, const std::string& user,
                          httplib::Response& res, const std::string& fault) {
  json data = json::object();
  int code = 0;
  if (path == "upgrade/check") {
    std::string text = readData("upgrade_check.json");
    for (std::size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, baseUrl());
    data = json::parse(text, nullptr, false);
    if (!data.is_object()) data = {{"upgrade", 0}, {"url", baseUrl() + "hotfix/"}};
    if (fault.rfind("upgrade=", 0) == 0) data["upgrade"] = std::stoi(fault.substr(8));
  } else if (path == "user/exist_account" || path == "user/email_login") {
    json accounts = json::parse(readData("accounts.json"), nullptr, false);
    if (!accounts.is_array()) accounts = json::array();
    if (path == "user/exist_account") {
      json list = json::array();
      for (const auto& a : accounts)
        if (a.value("udid", "") == field(fields, "udid")) list.push_back(a.value("email", ""));
      data = {{"exist_account", list}};
    } else {
      auto match = std::find_if(accounts.begin(), accounts.end(), [&](const json& a) {
        return a.value("email", "") == field(fields, "email") &&
               a.value("password", "") == field(fields, "password");
      });
      if (match == accounts.end()) {
        code = 2001;
        data = nullptr;
      } else {
        const std::string userId = match->value("user_id", "0");
        data = {{"authorization", issueToken(userId)}, {"user_id", userId}};
      }
    }
  } else if (path == "user/guest_login") {
    // One guest player per device id, kept while the stand-in runs.
    std::string guest;
    {
      std::lock_guard lock(mutex_);
      auto [it, added] = guests_.try_emplace(field(fields, "udid"), "");
      if (added) it->second = "guest-" + randomHex(6);
      guest = it->second;
    }
    data = {{"authorization", issueToken(guest)}, {"user_id", guest}};
  } else if (path.rfind("bingo/", 0) == 0) {
    RoundSettlement::Reply reply;
    if (path == "bingo/rooms") {
      reply.data = rounds_->Rooms();
      reply.data["balance"] = rounds_->Balance(user);
    } else if (path == "bingo/round") {
      reply = rounds_->Deal(user, std::atoi(field(fields, "room").c_str()));
    } else {
      reply = rounds_->Settle(user, field(fields, "round_id"), field(fields, "log"), field(fields, "claim"));
    }
    code = reply.code;
    data = reply.data;
  } else if (path == "state/get") {
    data = json::parse(readData("state_get.json"), nullptr, false);
    if (!data.is_object()) data = json::object();
    data["lat"] = field(fields, "lat");
    data["lon"] = field(fields, "lon");
  } else if (path == "invite/regist") {
    data = json::parse(readData("invite_regist.json"), nullptr, false);
    if (!data.is_object()) data = json::object();
    data["code"] = field(fields, "code");
  } else if (path.rfind("slots_bingo/", 0) == 0) {
    std::lock_guard lock(mutex_);
    json& info = slots_["user_slots_bingo_info"];
    if (!info.is_object()) info = json::object();
    json& status = info["status"];
    if (!status.is_array() || status.size() != 25) status = json(std::vector<int>(25, 0));
    if (path == "slots_bingo/slots") {
      int spin = info.value("spin", 0);
      if (spin <= 0) {
        code = 3001;
      } else {
        info["spin"] = spin - 1;
        json& queue = slots_["balls"];
        json balls = json::array();
        for (int i = 0; i < 3; ++i) {
          int n = queue.is_array() && !queue.empty() ? queue[0].get<int>() : 1 + (i * 17) % 75;
          if (queue.is_array() && !queue.empty()) queue.erase(queue.begin());
          balls.push_back(n);
        }
        slots_["give_ball"] = balls;
      }
    } else if (path == "slots_bingo/skill") {
      int index = std::atoi(field(fields, "index").c_str());
      int skill = std::atoi(field(fields, "skill").c_str());
      std::string key = "skill_" + std::to_string(skill);
      if (index < 0 || index >= 25 || info.value(key, 0) != 1) {
        code = 3002;
      } else {
        status[static_cast<std::size_t>(index)] = 1;
        info[key] = 0;
      }
      slots_.erase("give_ball");
    } else {
      info["card"] = info.value("card", 1) + 1;
      status = json(std::vector<int>(25, 0));
      slots_.erase("give_ball");
    }
    data = {{"user_slots_bingo_info", info}, {"slots_bingo", slots_.value("slots_bingo", json::object())}};
    if (slots_.contains("give_ball")) data["give_ball"] = slots_["give_ball"];
  }
  // A settled round that did not match still says what the replay found.
  json reply = code == 0 || (path == "bingo/settle" && !data.is_null()) ? envelope(code, &data)
                                                                         : envelope(code, nullptr);
  if (fault == "nodata") reply.erase("data");
  if (fault == "notime") reply.erase("time");
  if (path == "user/email_login" && code == 0) reply["event"] = json::array({"login_email"});
  replyJson(res, reply);
}

}  // namespace bingo::devserver
