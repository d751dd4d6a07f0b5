// Rounds dealt and settled by the stand-in, over real HTTP on loopback with the client's own
// signed requests: an honest round is paid once; edited claims and logs, a second post and
// another player's post are refused and pay nothing.
#include <gtest/gtest.h>

#include "net/http_api_manager.h"
#include "replay/replay_input.h"
#include "replay/sample_player.h"
#include "tests/net/net_fixture.h"

namespace bingo::net::testing {
namespace {

using nlohmann::json;

class RoundSettlementHttpTest : public NetTest {
 protected:
  RoundSettlementHttpTest() {
    api = host->addComponent<HttpAPIManager>();
    EXPECT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));
  }

  struct Reply {
    int code = -1;
    json data;
  };
  // One signed POST; its data on success, else its code (and the data the failure carried).
  Reply Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& params,
             bool auth = true) {
    auto out = std::make_shared<Reply>();
    auto done = std::make_shared<bool>(false);
    auto r = api->CreateRequest(path, "POST");
    r->SetUseAuth(auth);
    for (const auto& [k, v] : params) r->AddParam(k, v);
    r->AddSuccessedHandler([out, done](const json& d) {
      out->code = 0;
      out->data = d;
      *done = true;
    });
    r->AddFailedHandler([out, done](int code, const std::optional<std::string>& content) {
      out->code = code;
      json body = json::parse(content.value_or(""), nullptr, false);
      if (body.is_object() && body.contains("data")) out->data = body["data"];
      *done = true;
    });
    r->Send(10);
    EXPECT_TRUE(pumpUntil([&] { return *done; }, 20)) << path;
    return *out;
  }

  void LoginAsGuest(const std::string& device) {
    services.device.udid = device;
    Reply login = Post("user/guest_login", {}, false);
    ASSERT_EQ(login.code, 0);
    data::GameData::SetPlayerAuth(login.data["authorization"].get<std::string>());
  }

  // A dealt round played by the sample player: its id, its log and its claim as JSON texts.
  struct Played {
    std::string id;
    json log, claim;
  };
  Played DealAndPlay(int room = 1) {
    Reply dealt = Post("bingo/round", {{"room", std::to_string(room)}});
    EXPECT_EQ(dealt.code, 0);
    round::RoundEntry entry{dealt.data.value("gameCfg", ""),   dealt.data.value("queue", ""),
                            dealt.data.value("chessboard", ""), dealt.data.value("skill", ""),
                            dealt.data.value("memory_skill", ""), dealt.data.value("room_extra_cfg", "")};
    replay::SamplePlayer::Options options;
    options.frameTime = 1.0f / 30.0f;
    std::string error;
    replay::ReplayCase played = replay::SamplePlayer::Play(entry, options, error);
    EXPECT_EQ(error, "");
    json record = json::parse(replay::ReplayCaseToJson(played));
    json log = record;
    log.erase("claimed");
    return {dealt.data.value("round_id", ""), log, record["claimed"]};
  }
  Reply Settle(const Played& p) {
    return Post("bingo/settle", {{"round_id", p.id}, {"log", p.log.dump()}, {"claim", p.claim.dump()}});
  }
  long long Balance() { return Post("bingo/rooms", {}).data.value("balance", -1LL); }

  HttpAPIManager* api = nullptr;
};

TEST_F(RoundSettlementHttpTest, AnHonestRoundIsPaidOnceAndEveryEditIsRefused) {
  LoginAsGuest("device-a");
  const long long start = Balance();
  ASSERT_EQ(start, devserver::RoundSettlement::kStartBalance);

  Played honest = DealAndPlay(1);
  Reply paid = Settle(honest);
  ASSERT_EQ(paid.code, 0) << paid.data.dump();
  EXPECT_EQ(paid.data["verdict"], "match");
  const long long prize = honest.claim["score"]["total"].get<long long>() / devserver::RoundSettlement::kScorePerCoin;
  EXPECT_GT(prize, 0);
  EXPECT_EQ(paid.data["prize"], prize);
  EXPECT_EQ(Balance(), start - 100 + prize);

  EXPECT_EQ(Settle(honest).code, devserver::RoundSettlement::kAlreadySettled);
  EXPECT_EQ(Balance(), start - 100 + prize);

  Played claimMore = DealAndPlay(1);
  claimMore.claim["score"]["total"] = claimMore.claim["score"]["total"].get<long long>() + 1000;
  Reply refused = Settle(claimMore);
  EXPECT_EQ(refused.code, devserver::RoundSettlement::kNotMatched);
  EXPECT_EQ(refused.data["verdict"], "mismatch");

  // A log edited to daub a number a second before its record says.
  Played editedLog = DealAndPlay(1);
  for (json& record : editedLog.log["operations"]) {
    if (record[1] == 1 && record[0].get<int>() > 60) {
      record[0] = record[0].get<int>() - 30;
      break;
    }
  }
  EXPECT_EQ(Settle(editedLog).code, devserver::RoundSettlement::kNotMatched);

  // A client that edits its configuration changes nothing: the stand-in replays what it kept.
  Played editedCfg = DealAndPlay(1);
  editedCfg.log["gameCfg"] = "{}";
  EXPECT_EQ(Settle(editedCfg).code, 0);
  const long long afterOwn = Balance();

  // Another player cannot settle this player's round.
  Played mine = DealAndPlay(1);
  LoginAsGuest("device-b");
  const long long otherStart = Balance();
  EXPECT_EQ(Settle(mine).code, devserver::RoundSettlement::kUnknownRound);
  EXPECT_EQ(Balance(), otherStart);
  LoginAsGuest("device-a");  // the same device is the same guest
  EXPECT_EQ(Balance(), afterOwn - 100);
  EXPECT_EQ(Settle(mine).code, 0);
}

}  // namespace
}  // namespace bingo::net::testing
