/*
 * Runs the client's HTTP API manager against a test server over real HTTP and checks what reaches
 * the wire, the request handlers and the recorded UI reactions. A test starts requests and then
 * pumps the world until a handler or reaction shows up, so every wait is a pump and not a sleep.
 * The reactions, the server's list of seen requests and the stored GameData values are shared
 * state that builds up during a test, which is why tests clear them, count from a starting value
 * or set them again. Scripted faults and replaced reply files produce the refusals, delays and odd
 * replies that the normal server data does not give.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "data/constants_tool.h"
#include "foundation/game_tool.h"
#include "foundation/time_tool.h"
#include "net/server_extension.h"
#include "tests/net/net_fixture.h"
#include "tests/support/recording_script_layer.h"
#include "tests/support/temp_dir.h"

namespace bingo::net {
namespace {

using data::GameData;
using testing::NetTest;

// The account bound to the fixture's default device: the start-up account check reports this
// address, and login() signs in with it.
const char* kEmail = "player@example.com";
// The password is hashed with the e-mail address directly in front of it and no separator, so a
// change to kEmail changes the hash as well.
std::string passwordHash() {
  return foundation::GameTool::SHA1_Encrypt(std::string(kEmail) + "secret1");
}

// Creates the manager lazily, because adding it sends requests at once. Tests that count or index
// the server's requests from zero rely on not calling api().
class GameApiTest : public NetTest {
 protected:
  // The manager, once its own start-up chain (upgrade and account check) has run.
  HttpAPIManager* api() {
    if (!api_) {
      api_ = host->addComponent<HttpAPIManager>();
      EXPECT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));
      // Drops the start-up reactions so that a later count of LoginPanel starts at zero. Events,
      // accounts and dialogs are left as they are.
      reactions.calls.clear();
    }
    return api_;
  }
  // Outcome of one request made by compiled code.
  struct Outcome {
    bool done = false;
    // Set by the success handler alone, so an empty value after done means the request failed.
    std::optional<nlohmann::json> data;
    // Stays -1 unless a failed handler runs, which lets a test prove that none did.
    int code = -1;
    // Optional so that a failure with no content can be told from one with empty text.
    std::optional<std::string> content;
  };
  // Both handlers share the Outcome by pointer, so it lives as long as either the test or the
  // request holds it. Many callers pass a request that is already on its way, which works because
  // the test has not pumped yet. The request must not be null, although some manager calls return
  // null when there is nothing to send.
  std::shared_ptr<Outcome> watch(const std::shared_ptr<APIRequest>& r) {
    auto o = std::make_shared<Outcome>();
    r->AddSuccessedHandler([o](const nlohmann::json& d) {
      o->done = true;
      o->data = d;
    });
    r->AddFailedHandler([o](int code, const std::optional<std::string>& c) {
      o->done = true;
      o->code = code;
      o->content = c;
    });
    return o;
  }
  // Counts over the server's whole life, retries and start-up requests included, so callers
  // compare with a count taken earlier.
  int seenCount(const std::string& path) {
    int n = 0;
    for (const auto& s : server.seen()) n += s.path == path;
    return n;
  }
  // A failed ASSERT here leaves only this helper, and the calling test carries on without a token.
  void login() {
    auto o = watch(api()->EmailLogin(kEmail, passwordHash()));
    ASSERT_TRUE(pumpUntil([&] { return o->done; }));
    ASSERT_TRUE(o->data);
    // Stores the token by hand from the reply; later requests that use authorization read it from
    // GameData.
    GameData::SetPlayerAuth((*o->data)["authorization"].get<std::string>());
  }

  // A second stand-in whose upgrade check answers `data`; the client is pointed at it.
  std::unique_ptr<devserver::DevServer> serverWithUpgradeReply(const nlohmann::json& data) {
    // Works on a private copy so the shared data directory stays unchanged. Overwriting is needed
    // because one test calls this once per case with the same temporary directory.
    std::filesystem::copy(
        BINGO_DEVSERVER_DATA, dataDir_.path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the reply file is complete
    // before the server starts.
    std::ofstream(dataDir_ / "upgrade_check.json") << data.dump();
    devserver::DevServerOptions o = serverOptions();
    o.dataDir = dataDir_.path();
    auto own = std::make_unique<devserver::DevServer>(o);
    std::string error;
    if (!own->start(error)) return nullptr;
    // The address stays in force after this returns, so the caller has to keep the returned server
    // alive while requests are made, and must check for null first.
    services.serverUrl = own->baseUrl() + "api/";
    return own;
  }

  HttpAPIManager* api_ = nullptr;
  bingo::testing::TempDir dataDir_;
};

TEST_F(GameApiTest, StartUpChainEndsInTheLoginPanelAGuestStartOrTheAppWithAToken) {
  // A device with a bound account: upgrade check, account check, login panel.
  auto* manager = host->addComponent<HttpAPIManager>();
  ASSERT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));
  EXPECT_EQ(reactions.accounts, std::vector<std::string>{kEmail});
  EXPECT_EQ(reactions.calls.front(), "progress 20 Loading resource");
  EXPECT_EQ(manager->UpgradeWebURL(), server.baseUrl() + "hotfix/");
  EXPECT_EQ(reactions.count("StartUp"), 0);

  // Another device: a guest start.
  services.device.udid = "another-device";
  manager->UpgradeCheck();
  ASSERT_TRUE(pumpUntil([&] { return reactions.count("StartUp") == 1; }));

  // A stored token: straight to the start-up, no account check.
  GameData::SetPlayerAuth(server.issueToken());
  // Earlier runs have already asked for the account, so the proof is that this count stays the
  // same, not that it is zero.
  const int checks = seenCount("user/exist_account");
  manager->UpgradeCheck();
  ASSERT_TRUE(pumpUntil([&] { return reactions.count("StartUp") == 2; }));
  EXPECT_EQ(seenCount("user/exist_account"), checks);
  for (const auto& s : server.seen()) EXPECT_TRUE(s.accepted) << s.path << " " << s.reason;
  // Finished requests must leave the manager's list, including those from all three runs of the
  // chain.
  EXPECT_EQ(manager->LiveRequests(), 0u);
}

// Replaces the upgrade reply case by case and compares the full list of reactions, so a missing,
// extra or reordered one fails.
TEST_F(GameApiTest, UpgradeRepliesLeadToTheirDialogsOrTheNextStep) {
  struct Case {
    const char* name;
    nlohmann::json data;
    // The version the player has already declined. With 70 on offer, 0 here brings up the dialog,
    // while 70 skips it and goes on to the login panel.
    int ignoredVersion;
    std::vector<std::string> expected;  // reactions after the reply
  };
  const Case cases[] = {
      {"hot update stores the version",
       {{"upgrade", 1}, {"version", 60}, {"url", "https://cdn.test/h"}},
       0,
       {"progress 20 Loading resource", "LoginPanel"}},
      {"forced update",
       {{"upgrade", 2}, {"url", "https://store.test/app"}},
       0,
       {"progress 20 Loading resource", "dialog Update"}},
      {"optional update",
       {{"upgrade", 3},
        {"version", 70},
        {"url", "https://store.test/app"},
        {"check_url", "https://cdn.test/c"}},
       0,
       {"progress 20 Loading resource", "dialog Update"}},
      {"optional update already declined",
       {{"upgrade", 3},
        {"version", 70},
        {"url", "https://store.test/app"},
        {"check_url", "https://cdn.test/c"}},
       70,
       {"progress 20 Loading resource", "LoginPanel"}},
      {"maintenance wins over any upgrade",
       {{"upgrade", 1}, {"maintain", {{"content", "Back soon"}}}},
       0,
       {"progress 20 Loading resource", "dialog Notice"}},
      {"unknown upgrade type",
       {{"upgrade", 7}, {"url", "https://cdn.test/h"}},
       0,
       {"progress 20 Loading resource", "LostConnect"}},
      {"no upgrade member",
       {{"url", "https://cdn.test/h"}},
       0,
       {"progress 20 Loading resource", "LostConnect"}},
      {"empty hot-update address",
       {{"upgrade", 0}, {"url", ""}},
       0,
       {"progress 20 Loading resource", "LostConnect"}},
      {"a hot-update address that is not a web address",
       {{"upgrade", 0}, {"url", "file:///etc/"}},
       0,
       {"progress 20 Loading resource", "LostConnect"}},
  };
  // Lets the start-up chain finish against the fixture's own server, before the first case
  // redirects the client.
  api();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto own = serverWithUpgradeReply(c.data);
    ASSERT_TRUE(own);
    // Set for every case, so the 70 of the declined update does not carry over into the next one.
    GameData::SetIgnoreVersion(c.ignoredVersion);
    reactions.calls.clear();
    reactions.dialogs.clear();
    api()->UpgradeCheck();
    ASSERT_TRUE(pumpUntil([&] { return reactions.calls.size() >= c.expected.size(); }));
    // The wait above ends as soon as enough reactions exist; this extra time lets a surplus one
    // arrive and break the comparison.
    pumpFor(0.1);
    EXPECT_EQ(reactions.calls, c.expected);
  }
  // The hot update in the first case stored 60, and no later case may replace it, not even the
  // optional updates that offer 70.
  EXPECT_EQ(GameData::VersionCode(), 60);
}

TEST_F(GameApiTest, UpdateDialogButtonsActAsTheirRepliesSay) {
  api();
  auto own = serverWithUpgradeReply({{"upgrade", 3},
                                     {"version", 70},
                                     {"url", "https://store.test/app"},
                                     {"check_url", "https://cdn.test/c"}});
  ASSERT_TRUE(own);
  api()->UpgradeCheck();
  ASSERT_TRUE(pumpUntil([&] { return reactions.dialogs.size() == 1; }));
  DialogRequest& d = reactions.dialogs[0];
  EXPECT_EQ(d.text, "New version found, update now?");
  EXPECT_TRUE(d.showClose);
  EXPECT_FALSE(d.closeOnButton);
  // Confirming opens the store page but leaves the dialog up, as closeOnButton is false, so
  // close() can still be used afterwards.
  d.confirm();
  EXPECT_EQ(reactions.calls.back(), "OpenURL https://store.test/app");
  // Closing counts as declining: it remembers version 70, takes check_url as the new web address
  // with a slash added, and lets the chain go on to the login panel.
  d.close();
  EXPECT_EQ(GameData::IgnoreVersion(), 70);
  EXPECT_EQ(api()->UpgradeWebURL(), "https://cdn.test/c/");
  ASSERT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));
}

TEST_F(GameApiTest, EmailLoginThenEverySignedEndpointSucceeds) {
  api();
  login();
  EXPECT_FALSE(GameData::PlayerAuth().empty());
  EXPECT_EQ(reactions.events, std::vector<std::string>{"login_email"});

  auto wrong = watch(api()->EmailLogin(kEmail, "0000000000000000000000000000000000000000"));
  ASSERT_TRUE(pumpUntil([&] { return wrong->done; }));
  EXPECT_EQ(wrong->code, 2001);

  bingo::testing::RecordingScriptLayer scripts;
  services.scripts = &scripts;
  // Must be set before the calls below: without an invite code InviteByFlyer returns null, which
  // watch() cannot take.
  GameData::SetInviteCode("INV42");
  GameData::SetMediaSource("dev_media");
  // All five requests are started before the first wait, so they are under way together. Later
  // lines read the location and slots replies by position, 2 and 4, so the order of this list
  // matters.
  std::vector<std::pair<std::string, std::shared_ptr<Outcome>>> calls = {
      {"organic", watch(api()->PostAttributionOrganic())},
      {"idfa", watch(api()->PostIDFA_AttributionID())},
      {"location", watch(api()->GetAddressLocation("40.7", "-74.0"))},
      {"invite", watch(api()->InviteByFlyer())},
      {"slots", watch(api()->BingoSlotsStartSlots())},
  };
  for (auto& [name, o] : calls) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pumpUntil([&] { return o->done; }));
    EXPECT_TRUE(o->data) << o->code << " " << o->content.value_or("");
  }
  EXPECT_EQ((*calls[2].second->data)["lat"], "40.7");
  auto spin = *calls[4].second->data;
  EXPECT_EQ(spin["give_ball"], nlohmann::json::array({2, 20, 35}));
  EXPECT_EQ(spin["user_slots_bingo_info"]["spin"], 19);
  ASSERT_TRUE(pumpUntil([&] { return scripts.count("InvitePanel", "RefreshInviteData") == 1; }));

  // Each slots call is awaited before the next one: the skill's mark at index 7 is checked first,
  // then the move to card 2.
  auto skill = watch(api()->BingoSlotsUseSkill(2, 7));
  ASSERT_TRUE(pumpUntil([&] { return skill->done; }));
  ASSERT_TRUE(skill->data);
  EXPECT_EQ((*skill->data)["user_slots_bingo_info"]["status"][7], 1);
  auto next = watch(api()->BingoSlotsNext());
  ASSERT_TRUE(pumpUntil([&] { return next->done; }));
  ASSERT_TRUE(next->data);
  EXPECT_EQ((*next->data)["user_slots_bingo_info"]["card"], 2);

  for (const auto& s : server.seen()) EXPECT_TRUE(s.accepted) << s.path << " " << s.reason;
  // One copy is searched so that both iterators belong to the same container.
  const auto seen = server.seen();
  auto organic = std::find_if(seen.begin(), seen.end(),
                              [](const auto& s) { return s.path == "support/set_user_organic"; });
  ASSERT_NE(organic, seen.end());
  EXPECT_EQ(organic->fields.find("is_organic")->second, "1");
  EXPECT_EQ(organic->fields.find("organic_media_source")->second, "dev_media");
  EXPECT_EQ(organic->authorization, GameData::PlayerAuth());

  // With "NONE" as the identifier there is nothing to report, and the call returns null instead of
  // a request.
  services.device.idfa = "NONE";
  EXPECT_EQ(api()->PostIDFA_AttributionID(), nullptr);
  GameData::SetInviteCode("");
  EXPECT_EQ(api()->InviteByFlyer(), nullptr);
}

TEST_F(GameApiTest, ReplyCodesReachTheirReactions) {
  api();
  login();
  struct Case {
    const char* fault;
    int failedCode;  // -1: no failed handler runs
    // Whether the failure carries no content at all; compared only for cases in which a failed
    // handler runs.
    bool nullContent;
    std::vector<std::string> reactions;
  };
  // Three groups: codes that the shared handling takes over, so the request's own handlers stay
  // silent; codes passed to the failed handler without a reaction, including code 0 with no data;
  // and unusable replies, which all become 1000 plus LostConnect. The 9997 and 9998 rows must stay
  // the first two that open a dialog, because the end of the test uses the second dialog.
  const Case cases[] = {
      {"code=1100", -1, false, {"LostConnect"}},
      {"code=9997", -1, false, {"dialog text:key_http_code_9997"}},
      {"code=9998", -1, false, {"dialog text:key_http_code_9998"}},
      {"code=9999", -1, false, {"Preserve"}},
      {"code=1234", 1234, false, {}},
      {"nodata", 0, false, {}},
      {"notjson", 1000, false, {"LostConnect"}},
      {"notime", 1000, false, {"LostConnect"}},
      {"status=500", 1000, false, {"LostConnect"}},
      {"empty", 1000, true, {"LostConnect"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // A fresh token for each case, since code 1100 wipes the stored one.
    const std::string token = server.issueToken();
    GameData::SetPlayerAuth(token);
    devserver::FaultRule rule;
    std::string error;
    // The "x1" suffix limits the fault to one request, as in "state/get:code=1100x1", so it does
    // not leak into the next case.
    ASSERT_TRUE(devserver::ParseFaultRule(std::string("state/get:") + c.fault + "x1", rule, error)) << error;
    server.addFault(rule);
    reactions.calls.clear();
    bool succeeded = false;
    auto r = api()->CreateRequest("state/get", "post");
    // Without this a retry would follow the single faulty reply, get a normal answer and hide the
    // failure.
    r->SetRetryTime(0).AddSuccessedHandler([&](const nlohmann::json&) { succeeded = true; });
    auto o = watch(r);
    r->Send(10);
    // Some cases end in a handler and others only in a reaction, so either one ends the wait; the
    // short pump after it collects the rest.
    pumpUntil([&] { return o->done || !reactions.calls.empty(); });
    pumpFor(0.05);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(o->code, c.failedCode);
    if (c.failedCode >= 0) {
      EXPECT_EQ(!o->content.has_value(), c.nullContent);
    }
    if (c.failedCode == 1234) {
      EXPECT_EQ(nlohmann::json::parse(*o->content)["code"], 1234);
    }
    std::vector<std::string> shown;
    // Tips are left out of the comparison, which covers only the reactions listed in the table.
    for (const auto& call : reactions.calls)
      if (call.rfind("tip ", 0) != 0) shown.push_back(call);
    EXPECT_EQ(shown, c.reactions);
    EXPECT_EQ(GameData::PlayerAuth().empty(), std::string(c.fault) == "code=1100");
  }
  // The support dialog's buttons: contact us with the position, or quit.
  ASSERT_GE(reactions.dialogs.size(), 2u);
  reactions.dialogs[1].confirm();
  reactions.dialogs[1].close();
  EXPECT_EQ(reactions.calls[reactions.calls.size() - 2], "ContactUS Code9998");
  EXPECT_EQ(reactions.calls.back(), "Exit");
}

// 4294967296 is 2^32, so cutting it to 32 bits gives 0, the success code. The third value is 2^64,
// which no 64-bit integer holds and the JSON library reads as a floating-point number. All three
// must count as failures and be reported as 1000.
TEST_F(GameApiTest, ACodeThatIsZeroOnlyInItsLow32BitsIsARefusal) {
  api();
  for (const char* code : {"4294967296", "-4294967296", "18446744073709551616"}) {
    SCOPED_TRACE(code);
    auto r = api()->CreateRequest("state/get", "post");
    auto o = watch(r);
    // Hands the reply straight to the completion handler without sending anything. Its time and
    // data are valid, so the code alone decides the result.
    api()->OnRequestComplete(200, std::string(R"({"time":1767225600,"data":{},"code":)") + code + "}", *r);
    EXPECT_FALSE(o->data);
    EXPECT_EQ(o->code, 1000);
  }
}

TEST_F(GameApiTest, RetriesResendTheSameSignatureAndStopAfterThree) {
  api();
  for (int failures : {3, 4}) {
    SCOPED_TRACE(failures);
    // The start-up chain has already made an upgrade check, so this is also the index of the first
    // new attempt in the list below.
    const int before = seenCount("upgrade/check");
    devserver::FaultRule rule;
    std::string error;
    ASSERT_TRUE(
        devserver::ParseFaultRule("upgrade/check:status=500x" + std::to_string(failures), rule, error));
    server.addFault(rule);
    reactions.calls.clear();
    api()->UpgradeCheck();
    ASSERT_TRUE(
        pumpUntil([&] { return reactions.count("LostConnect") > 0 || reactions.count("LoginPanel") > 0; }));
    // Time for a fifth attempt or a further reaction to appear, which the exact counts would then
    // catch.
    pumpFor(0.2);
    const auto seen = server.seen();
    std::vector<devserver::DevServer::Seen> attempts;
    for (const auto& s : seen)
      if (s.path == "upgrade/check") attempts.push_back(s);
    ASSERT_EQ(static_cast<int>(attempts.size()) - before, 4) << "one call and three retries, never more";
    // The timestamp is part of the signed fields, so equal signatures show that a retry sends the
    // first request again and does not sign a new one. The duplicate count is compared with the
    // first attempt's own: with before at 1, attempt 4 must show three more.
    for (std::size_t i = before + 1; i < attempts.size(); ++i) {
      EXPECT_EQ(attempts[i].signature, attempts[before].signature);
      EXPECT_EQ(attempts[i].fields, attempts[before].fields);
      EXPECT_EQ(attempts[i].duplicates, attempts[before].duplicates + static_cast<int>(i) - before);
    }
    // Three failures: the fourth attempt gets through and the chain goes on to the login panel,
    // with no lost connection. Four: no login panel, and the lost-connection handling twice, once
    // by the shared completion handler for the failed status and once by the upgrade check's own
    // failure handler.
    EXPECT_EQ(reactions.count("LoginPanel"), failures == 3 ? 1 : 0);
    EXPECT_EQ(reactions.count("LostConnect"), failures == 4 ? 2 : 0);
  }
}

TEST_F(GameApiTest, TimeOutsAreTenSecondsAndFiveForTheSlotsCalls) {
  api();
  login();
  devserver::FaultRule rule;
  std::string error;
  // Time-outs scaled to 3 s for most calls and 1.5 s for the slots calls; replies take 2.2 s.
  services.millisecondsPerTimeoutSecond = 300;
  ASSERT_TRUE(devserver::ParseFaultRule("*:delay=2200", rule, error));
  server.addFault(rule);
  auto slots = api()->BingoSlotsStartSlots();
  // Makes the first time-out final; otherwise the call would be repeated, each attempt running
  // into the same delay.
  slots->SetRetryTime(0);
  auto slow = watch(slots);
  auto location = watch(api()->GetAddressLocation("1", "2"));
  ASSERT_TRUE(pumpUntil([&] { return slow->done && location->done; }, 10));
  EXPECT_EQ(slow->code, 1000);
  EXPECT_TRUE(location->data) << "a 10 s call waits for the slow reply";
}

TEST_F(GameApiTest, TheStandInRefusesTamperedStaleOrUnauthorisedRequests) {
  const std::string token = server.issueToken();
  // The order matters: the tampering changes the last entry, and the stale case replaces the
  // timestamp at index 3.
  Params p = {{"udid", "d"},
              {"bundle_id", "b"},
              {"version", "48"},
              {"timestamp", std::to_string(foundation::TimeTool::GetTimestampUTC())},
              {"lat", "1"}};
  // Signs and posts without the manager, so that a request can be spoiled in ways the client
  // itself would not. It returns the reply's code, or -1 if no reply came. Params are taken by
  // value, so tampering leaves the caller's list intact.
  auto send = [&](Params params, const std::string& auth, bool tamper) {
    GameServerSignature s = SignGameServer(params, data::ConstantsTool::ServerKey(), &auth);
    // Done after signing, so the body says 2 while the signature still covers 1.
    if (tamper) params.back().second = "2";
    nlohmann::json body = nlohmann::json::object();
    for (auto& [k, v] : params) body[k] = v;
    body["signature"] = s.signature;
    std::string base = server.baseUrl();
    // The base address ends in a slash, which is cut because httplib expects only scheme, host and
    // port here.
    httplib::Client c(base.substr(0, base.size() - 1));
    if (!buildCa().empty()) c.set_ca_cert_path(buildCa().c_str());
    auto res = c.Post("/api/state/get", {{"authorization", auth}}, body.dump(), "application/json");
    return res ? nlohmann::json::parse(res->body)["code"].get<int>() : -1;
  };
  EXPECT_EQ(send(p, token, false), 0);
  EXPECT_EQ(send(p, token, true), 1001);
  EXPECT_EQ(send(p, "not-a-token", false), 1100);
  Params stale = p;
  stale[3].second = std::to_string(foundation::TimeTool::GetTimestampUTC() - 605);
  EXPECT_EQ(send(stale, token, false), 1002);
  const auto seen = server.seen();
  // Holds because api() is not called in this test: its start-up requests would add to the list
  // and shift the indexes used below.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].reason, "bad signature");
  EXPECT_EQ(seen[3].reason, "timestamp outside the window");
}

TEST_F(GameApiTest, QueryValuesArePercentEncodedOnTheWireAndSignedRaw) {
  api();
  auto r = api()->CreateRequest("upgrade/check", "get");
  // Unencoded, the "&", "=" and "+" would split or change the query. The added "signature"
  // parameter checks that a caller cannot supply the signature that is sent.
  r->SetUseAuth(false).AddParam("note", "a b&c=d+é").AddParam("signature", "forged");
  auto o = watch(r);
  r->Send(10);
  ASSERT_TRUE(pumpUntil([&] { return o->done; }));
  EXPECT_TRUE(o->data);
  const auto seen = server.seen();
  ASSERT_FALSE(seen.empty());
  // Acceptance means that the server, after decoding the query, reached the same signature as the
  // client did from the raw text.
  EXPECT_TRUE(seen.back().accepted) << seen.back().reason;
  EXPECT_EQ(seen.back().fields.find("note")->second, "a b&c=d+é");
  EXPECT_NE(seen.back().signature, "forged");
  EXPECT_EQ(r->forms().back().first, "signature");
}

TEST_F(GameApiTest, TheTokenGoesOnlyToTheGameServersOwnOrigin) {
  const std::string token = server.issueToken();
  GameData::SetPlayerAuth(token);
  // Built from the same options but a separate server, so its address counts as a different
  // origin.
  devserver::DevServer other(serverOptions());
  std::string error;
  ASSERT_TRUE(other.start(error)) << error;
  bool ownDone = false, otherDone = false;
  auto own = APIRequest::Create("state/get", "post",
                                [&](std::int64_t, const auto&, APIRequest&) { ownDone = true; });
  own->AddDefaultParam();
  own->Send(10);
  // An absolute address replaces the game server's. Authorization is not switched off here, so the
  // empty header seen below comes from the client's origin check.
  auto foreign = APIRequest::Create(other.baseUrl() + "api/state/get", "post",
                                    [&](std::int64_t, const auto&, APIRequest&) { otherDone = true; });
  foreign->AddDefaultParam();
  foreign->Send(10);
  ASSERT_TRUE(pumpUntil([&] { return ownDone && otherDone; }));
  EXPECT_EQ(server.seen().back().authorization, token);
  EXPECT_TRUE(server.seen().back().accepted);
  ASSERT_EQ(other.seen().size(), 1u);
  EXPECT_EQ(other.seen()[0].authorization, "");
}

TEST_F(GameApiTest, CancelledClearedAndLoggedOutRequestsRunNoHandler) {
  api();
  devserver::FaultRule rule;
  std::string error;
  // Added after the start-up chain, so only the requests below are held back. At 300 ms they are
  // still open after the 50 ms pump, and the 0.6 s pump at the end outlasts their replies.
  ASSERT_TRUE(devserver::ParseFaultRule("*:delay=300", rule, error));
  server.addFault(rule);
  int handled = 0;
  auto cancelled =
      APIRequest::Create("upgrade/check", "get", [&](std::int64_t, const auto&, APIRequest&) { ++handled; });
  cancelled->AddDefaultParam();
  cancelled->SetUseAuth(false).Send(10);
  auto cleared =
      APIRequest::Create("upgrade/check", "get", [&](std::int64_t, const auto&, APIRequest&) { ++handled; });
  cleared->AddDefaultParam();
  cleared->SetUseAuth(false).Send(10);
  // Created through the manager but not sent, so Logout also has to deal with a request that has
  // not started.
  auto listed = watch(api()->CreateRequest("user/exist_account", "post"));
  api()->UpgradeCheck();
  pumpFor(0.05);
  cancelled->Cancel();
  cleared->Clear();
  api()->Logout();
  EXPECT_EQ(api()->LiveRequests(), 0u);
  pumpFor(0.6);
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(listed->done);
  // The upgrade check's reply would have led to one of these two, so their absence shows that
  // Logout stopped the chain.
  EXPECT_EQ(reactions.count("LoginPanel") + reactions.count("LostConnect"), 0);
  EXPECT_TRUE(cancelled->is_cancel());
}

TEST_F(GameApiTest, ServerClockFollowsRepliesAndFreezesInTheBackground) {
  auto now = std::chrono::system_clock::now();
  // The clock reads the local variable by reference, so it must be reset before the test returns.
  // The checks in this test are EXPECTs, which do not return early and skip that reset.
  foundation::TimeTool::SetClock([&] { return now; });
  api();
  const std::int64_t local = foundation::TimeTool::GetTimestamp();
  // Passes a reply's text in directly: the server is 100 seconds ahead of the local clock, and the
  // same text carries events and a tag to report.
  api()->SuccessDefaultAction(R"({"time":)" + std::to_string(local + 100) +
                              R"(,"event":["a","b"],"tag":{"vip":"1"}})");
  EXPECT_EQ(api()->GetServerTime(), local + 100);
  EXPECT_EQ(reactions.events, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(reactions.tags["vip"], "1");

  bingo::testing::RecordingScriptLayer scripts;
  services.scripts = &scripts;
  world.sendApplicationPause(true);
  now += std::chrono::seconds(30);
  // A second pause without a resume between must not move the frozen moment; each of the two is
  // still reported to the scripts as AppLeave.
  world.sendApplicationPause(true);
  now += std::chrono::seconds(30);
  world.sendApplicationPause(false);
  EXPECT_EQ(api()->GetServerTime(), local + 100) << "frozen at the first background moment";
  EXPECT_EQ(scripts.count("HttpApi", "AppLeave"), 2u);
  EXPECT_EQ(scripts.count("HttpApi", "AppEnter"), 1u);
  // The time arrives as text here and must be read like a number. Ten seconds later the clock
  // shows 5010, so it is running again.
  api()->SuccessDefaultAction(R"({"time":"5000"})");
  EXPECT_EQ(api()->GetServerTime(), 5000) << "a reply thaws the clock";
  now += std::chrono::seconds(10);
  EXPECT_EQ(api()->GetServerTime(), 5010);
  foundation::TimeTool::SetClock(nullptr);
}

}  // namespace
}  // namespace bingo::net
