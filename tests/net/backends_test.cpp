#include <gtest/gtest.h>

#include "data/constants_tool.h"
#include "foundation/game_tool.h"
#include "net/charge_center_server.h"
#include "net/common_server.h"
#include "net/support_center_server.h"
#include "tests/net/net_fixture.h"
#include "tests/support/temp_dir.h"

namespace bingo::net {
namespace {

using data::GameData;
using testing::authority;
using testing::NetTest;

// Copies the matching records in the server's order, so `back()` on the result is the latest
// request to that service.
std::vector<devserver::DevServer::Seen> seenOf(const devserver::DevServer& s, const std::string& service) {
  std::vector<devserver::DevServer::Seen> out;
  for (const auto& x : s.seen())
    if (x.service == service) out.push_back(x);
  return out;
}

std::string fieldOf(const devserver::DevServer::Seen& s, const std::string& name) {
  auto it = s.fields.find(name);
  return it == s.fields.end() ? "<none>" : it->second;
}

using BackendsTest = NetTest;

TEST_F(BackendsTest, CommonBackendCallsAreSignedAcceptedAndCarryPlainValues) {
  std::vector<std::string> replies;
  CommonServer& common = CommonServer::Instance();
  common.SendLogin([&](const std::string& r) { replies.push_back(r); });
  common.SendAB("7", "new lobby", "B", "group b", [&](const std::string& r) { replies.push_back(r); });
  common.SendWorth("", "rewarded", 0.25, "max");
  common.SendGameEvent(R"({"room":"a b&c=d"})");
  // Only two of the four calls take a callback, so two replies alone would not prove that the
  // other requests had arrived.
  ASSERT_TRUE(pumpUntil([&] { return replies.size() == 2 && seenOf(server, "common").size() == 4; }));
  for (const auto& r : replies) EXPECT_EQ(nlohmann::json::parse(r)["msg"], "ok");
  auto seen = seenOf(server, "common");
  for (const auto& s : seen) EXPECT_TRUE(s.accepted) << s.path << " " << s.reason;
  // The four calls are under way together, so the records are looked up by path and not by
  // position. A path seen twice would keep its last record.
  std::map<std::string, devserver::DevServer::Seen> byPath;
  for (const auto& s : seen) byPath[s.path] = s;
  // SendWorth was given an empty first argument, and it goes out as an empty JSON object.
  EXPECT_EQ(fieldOf(byPath["api/ad_worth"], "impression_data"), "{}");
  // The space, `&` and `=` would break up a form body if they were sent as they are, so this shows
  // that encoding and decoding cancel out.
  EXPECT_EQ(fieldOf(byPath["api/game_event"], "content"), R"({"room":"a b&c=d"})");
  EXPECT_EQ(fieldOf(byPath["api/ab_test_tag"], "test_name"), "new lobby");
  EXPECT_EQ(fieldOf(byPath["api/login"], "app_key"), data::ConstantsTool::GenaralAppKey());
  const std::string nonce = fieldOf(byPath["api/login"], "nonce");
  // A nonce has 6 to 16 characters, digits and lower-case letters only, and differs from one call
  // to the next.
  EXPECT_GE(nonce.size(), 6u);
  EXPECT_LE(nonce.size(), 16u);
  EXPECT_EQ(nonce.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  EXPECT_NE(nonce, fieldOf(byPath["api/ab_test_tag"], "nonce"));
  // SendWorth also reports its value to the app, with six decimals: 0.25 becomes "0.250000". None
  // of the other three calls leaves a reaction.
  EXPECT_EQ(reactions.calls, std::vector<std::string>{"AdsValue 0.250000"});

  // Purchases are reported only when the build does not talk to the test server.
  reactions.calls.clear();
  // Against the test server a purchase is neither sent nor reported. The short pump gives an
  // unwanted request time to arrive before the count is checked. The server type is then changed
  // so that the rest of the test runs in the other mode.
  if (data::ConstantsTool::GetIsTestServer()) {
    common.SendPurchaseWorth("p0", "chips", "iap", "1.99");
    pumpFor(0.2);
    EXPECT_EQ(seenOf(server, "common").size(), 4u);
    EXPECT_TRUE(reactions.calls.empty());
    GameData::SetServerType(2);
  }
  ASSERT_FALSE(data::ConstantsTool::GetIsTestServer());
  common.SendPurchaseWorth("p1", "chips", "iap", "4.99");
  ASSERT_TRUE(pumpUntil([&] { return seenOf(server, "common").size() == 5; }));
  EXPECT_TRUE(seenOf(server, "common").back().accepted);
  EXPECT_EQ(fieldOf(seenOf(server, "common").back(), "revenue"), "4.99");
  EXPECT_EQ(reactions.calls, std::vector<std::string>{"PurchaseValue 4.99"});

  // The build settings' form of the address: the backend at the server's root.
  services.commonUrl = server.baseUrl();
  bool answered = false;
  common.SendLogin([&](const std::string&) { answered = true; });
  // The callback shows that a reply came back, and the sixth record shows that the request reached
  // the common service under the changed address.
  ASSERT_TRUE(pumpUntil([&] { return answered && seenOf(server, "common").size() == 6; }));
  EXPECT_TRUE(seenOf(server, "common").back().accepted);
}

TEST_F(BackendsTest, PaymentRequestsAreSignedOrRefusedBeforeSending) {
  ChargeCenterServer& charge = ChargeCenterServer::Instance();
  const std::string url = server.baseUrl() + "charge/pay";
  // Builds the JSON text that RequestPayments takes. An empty `to` stands for the working address,
  // so only the cases about the address need to name one.
  auto details = [&](nlohmann::json items, std::string to = "") {
    return nlohmann::json{{"charge_center_url", to.empty() ? url : to}, {"details", items}}.dump();
  };
  std::vector<std::pair<int, std::string>> results;
  auto record = [&](int code, const std::string& text) { results.emplace_back(code, text); };
  charge.RequestPayments(details({{{"param_name", "amount"}, {"param_value", "9.99"}},
                                  {{"param_name", "product"}, {"param_value", "chips pack & more"}}}),
                         record);
  ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));
  // On success the first value is the HTTP status and the second the reply body. Refusals and
  // transfer failures use 0 with a reason, so the two cannot be mixed up.
  EXPECT_EQ(results[0].first, 200);
  EXPECT_EQ(nlohmann::json::parse(results[0].second)["code"], 0);
  auto seen = seenOf(server, "charge");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].accepted) << seen[0].reason;
  EXPECT_EQ(fieldOf(seen[0], "product"), "chips pack & more");
  EXPECT_EQ(charge.BRFinalUrl(), url);

  struct Refusal {
    const char* name;
    std::string text;
    const char* reason;
  };
  // A caller's name may not repeat, nor match a parameter the client adds itself: "nonce" is
  // refused and does not replace the client's own. The reason names the repeated parameter. An
  // empty name or value makes the details invalid as a whole.
  const Refusal refusals[] = {
      {"not JSON", "{nope", "invalid payment details"},
      {"empty value", details({{{"param_name", "amount"}, {"param_value", ""}}}), "invalid payment details"},
      {"empty name", details({{{"param_name", ""}, {"param_value", "1"}}}), "invalid payment details"},
      {"repeated name",
       details({{{"param_name", "amount"}, {"param_value", "1"}},
                {{"param_name", "amount"}, {"param_value", "2"}}}),
       "duplicate parameter amount"},
      {"a default's name", details({{{"param_name", "nonce"}, {"param_value", "mine"}}}),
       "duplicate parameter nonce"},
      {"not a web address", details({{{"param_name", "amount"}, {"param_value", "1"}}}, "file:///etc/passwd"),
       "invalid payment details"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    results.clear();
    charge.RequestPayments(r.text, record);
    // Nothing is pumped between the call and this check, so the callback must run inside
    // RequestPayments. It is an ASSERT because the next line reads the first element.
    ASSERT_EQ(results.size(), 1u) << "refusals call back at once";
    EXPECT_EQ(results[0], std::make_pair(0, std::string(r.reason)));
  }
  // Time for a wrongly sent request to show up. The one record is the payment made at the start.
  pumpFor(0.1);
  EXPECT_EQ(seenOf(server, "charge").size(), 1u) << "nothing refused is sent";
  // The refused requests, including the one with another address, leave the last accepted address
  // in place.
  EXPECT_EQ(charge.BRFinalUrl(), url);

  // A transfer failure: code 0 with the transfer's error text.
  results.clear();
  charge.RequestPayments(
      details({{{"param_name", "amount"}, {"param_value", "1"}}}, server.baseUrl() + "nowhere"), record);
  ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(results[0].first, 0);
  EXPECT_FALSE(results[0].second.empty());
}

TEST_F(BackendsTest, SupportCenterTokenAndAgeCheck) {
  SupportCenterServer& support = SupportCenterServer::Instance();
  std::vector<std::string> got;
  auto record = [&](const std::string& t) { got.push_back(t); };
  support.RequestKycToken("100001", "basic kyc", record);
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));
  // Searching backwards from position 0 can only match at the start, so a result of 0 means
  // "begins with".
  EXPECT_EQ(got[0].rfind("kyc-", 0), 0u) << got[0];
  auto seen = seenOf(server, "support");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].accepted) << seen[0].reason;
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(fieldOf(seen[0], "levelName"), "basic kyc");

  // Failed, non-JSON and data-less replies give the script an empty token.
  for (const char* fault : {"status=500x1", "notjson x1", "code=3x1"}) {
    SCOPED_TRACE(fault);
    devserver::FaultRule rule;
    std::string error;
    std::string text = std::string("api/v1/kyc/access_token:") + fault;
    // Blanks are removed before parsing, so "notjson x1" ends up as
    // "api/v1/kyc/access_token:notjsonx1". The trailing x1 limits the fault to one reply, which
    // keeps the cases apart.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    ASSERT_TRUE(devserver::ParseFaultRule(text, rule, error)) << error;
    server.addFault(rule);
    got.clear();
    support.RequestKycToken("100001", "basic", record);
    ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));
    // The callback still runs, once, so the script is told about the failure and is not left
    // waiting.
    EXPECT_EQ(got[0], "");
  }

  got.clear();
  support.RequestAgeCheck("4111111111111111", "12/29", "player@example.com", "US", record);
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));
  // The ordered type keeps the members as they were written. The plain one sorts its keys and
  // would put "avstatus" first, hiding whether "request_id" really leads.
  nlohmann::ordered_json data = nlohmann::ordered_json::parse(got[0]);
  EXPECT_EQ(data["request_id"].get<std::string>().rfind("req-", 0), 0u)
      << "the outer request id is copied in";
  EXPECT_EQ(data["avstatus"]["statustext"], "verified");
  EXPECT_EQ(data.begin().key(), "request_id");
  EXPECT_EQ(fieldOf(seenOf(server, "support").back(), "creaditcardexpirydate"), "12/29");
  EXPECT_TRUE(seenOf(server, "support").back().accepted);

  // A failed age check calls nothing back.
  devserver::FaultRule rule;
  std::string error;
  ASSERT_TRUE(devserver::ParseFaultRule("api/v1/age_check/verify:status=502x1", rule, error));
  server.addFault(rule);
  got.clear();
  support.RequestAgeCheck("4111111111111111", "12/29", "player@example.com", "US", record);
  // There is no event to wait for, so the test pumps for a fixed time that leaves room for the
  // faulted reply to come in.
  pumpFor(0.3);
  EXPECT_TRUE(got.empty());
}

TEST(SupportCenterReplies, ATokenNeedsAStatusOfExactlyOne) {
  const std::string data = R"("data":{"token":"kyc-1"})";
  EXPECT_EQ(SupportCenterServer::KycTokenOf(200, "{\"status\":1," + data + "}"), "kyc-1");
  for (const char* status : {"4294967297", "-4294967295", "0", "\"one\""}) {
    SCOPED_TRACE(status);
    EXPECT_EQ(SupportCenterServer::KycTokenOf(200, std::string("{\"status\":") + status + "," + data + "}"), "");
  }
  EXPECT_EQ(SupportCenterServer::KycTokenOf(500, "{\"status\":1," + data + "}"), "");
}

// Runs the same fixture with a server certificate and key, and with the test authority as the one
// the client trusts.
class TlsBackendsTest : public NetTest {
 protected:
  TlsBackendsTest()
      : NetTest(authority().file("server.pem"), authority().file("server.key"), authority().file("ca.pem")) {}
};

TEST_F(TlsBackendsTest, AFullRunOverTlsLeavesNoSecretInAnyLog) {
  // Checked first, because without the certificates the failures further down would say little
  // about the client.
  ASSERT_TRUE(authority().ok) << "openssl could not make the test certificates";
  ASSERT_EQ(server.baseUrl().rfind("https://", 0), 0u);
  // Adding the manager starts its chain of upgrade and account check, and the login panel marks
  // its end.
  auto* api = host->addComponent<HttpAPIManager>();
  ASSERT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));

  const std::string hash = foundation::GameTool::SHA1_Encrypt("player@example.comsecret1");
  std::string token;
  auto login = api->EmailLogin("player@example.com", hash);
  // The token comes only with the reply. It has to be stored before the slots call, which is made
  // as the logged-in player.
  login->AddSuccessedHandler([&](const nlohmann::json& d) { token = d["authorization"].get<std::string>(); });
  ASSERT_TRUE(pumpUntil([&] { return !token.empty(); }));
  GameData::SetPlayerAuth(token);
  bool spun = false;
  api->BingoSlotsStartSlots()->AddSuccessedHandler([&](const nlohmann::json&) { spun = true; });
  std::string kyc, age;
  SupportCenterServer::Instance().RequestKycToken("100001", "basic", [&](const std::string& t) { kyc = t; });
  SupportCenterServer::Instance().RequestAgeCheck("4111111111111111", "12/29", "player@example.com", "US",
                                                  [&](const std::string& t) { age = t; });
  bool loggedIn = false;
  CommonServer::Instance().SendLogin([&](const std::string&) { loggedIn = true; });
  // Waits for four independent calls together. `kyc` and `age` must be filled here because they
  // join the list of secrets below, and searching for an empty string would match any line.
  ASSERT_TRUE(pumpUntil([&] { return spun && !kyc.empty() && !age.empty() && loggedIn; }));
  for (const auto& s : server.seen()) EXPECT_TRUE(s.accepted) << s.path << " " << s.reason;

  // A client that does not trust the test authority cannot reach the server at all.
  engine::WebClient untrusting(
      [](std::function<void()> a) { foundation::BasicEventsDispatcher::executeAction(a); },
      engine::WebSecurity{true, {}});
  std::optional<engine::WebResponse> refused;
  engine::WebRequest r;
  r.url = server.baseUrl() + "hotfix/files.txt";
  auto t = untrusting.start(r, [&](const engine::WebResponse& resp) { refused = resp; });
  ASSERT_TRUE(pumpUntil([&] { return refused.has_value(); }));
  // The failure comes before any HTTP exchange, so it is reported as a network error and not as a
  // status.
  EXPECT_TRUE(refused->networkError);

  // The hot-update files stream to disk over the same verified connection.
  bingo::testing::TempDir downloads;
  std::optional<engine::WebResponse> fetched;
  // The same request is used again with a target file, now through the fixture's own client.
  r.downloadTo = downloads / "files.txt";
  auto d = web.start(r, [&](const engine::WebResponse& resp) { fetched = resp; });
  ASSERT_TRUE(pumpUntil([&] { return fetched.has_value(); }));
  EXPECT_FALSE(fetched->failed()) << fetched->error;
  EXPECT_GT(std::filesystem::file_size(downloads / "files.txt"), 0u);

  world.tick(0.0f);
  // The mail address and the expiry date are listed raw and percent-encoded, since a logged URL or
  // form body would hold the encoded form.
  const std::vector<std::string> secrets = {token,
                                            hash,
                                            kyc,
                                            "player@example.com",
                                            "player%40example.com",
                                            "4111111111111111",
                                            "12/29",
                                            "12%2F29",
                                            data::ConstantsTool::ServerKey(),
                                            data::ConstantsTool::GenaralSecretKey(),
                                            data::ConstantsTool::GetSupportCenterAppSecret()};
  const auto logs = allLogs();
  // Makes sure that there is something to search: with no lines the loop below would pass without
  // checking anything.
  EXPECT_GT(logs.size(), 10u);
  for (const auto& line : logs) {
    for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace bingo::net
