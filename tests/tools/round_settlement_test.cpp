// The stand-in's rounds: dealt to one player, settled once against what it kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tools/devserver/round_settlement.h"

namespace bingo::devserver {
namespace {

using nlohmann::json;

// The verifier stands in as: a log whose only operation is [1, 1, N] scores N; the claim matches
// when its total is that score.
SettleVerdict FakeVerify(const json& input) {
  SettleVerdict v;
  const json& ops = input["operations"];
  // An empty or non-array log scores -1, which the next line turns into "invalid". For Log(500)
  // the operations are [[1,1,500]], so ops[0][2] gives 500.
  const long long score = ops.is_array() && !ops.empty() ? ops[0][2].get<long long>() : -1;
  if (score < 0) return {"invalid", "no operations", nullptr};
  v.result = {{"score", {{"total", score}}}};
  const json& claim = input["claimed"];
  // A claim with a score but no total reads as -1 and can't match, because negative scores have
  // already returned above.
  const bool same = claim.contains("score") && claim["score"].value("total", -1LL) == score;
  v.verdict = same ? "match" : "mismatch";
  if (!same) v.reason = "score.total differs";
  return v;
}

// Holds a settlement with two rooms, a dealer that writes the seed into its strings, the verifier
// above, a clock the tests move by hand, and 7 as the starting seed. The callbacks capture this,
// so the members they use must live as long as settlement does.
class RoundSettlementTest : public ::testing::Test {
 protected:
  RoundSettlementTest()
      : settlement({{1, "Normal room", 100, ""}, {2, "Speed room", 200, "{\"speed\":1}"}},
                   [this](std::uint64_t seed, const Room&) {
                     return json{{"gameCfg", "cfg-" + std::to_string(seed)}, {"queue", "q"}, {"chessboard", "c"},
                                 {"skill", "s"},                             {"memory_skill", "m"}};
                   },
                   [this](const json& input) {
                     // The input is kept before it is judged, so a test can check exactly what the
                     // settlement handed over.
                     seenInputs.push_back(input);
                     return FakeVerify(input);
                   },
                   [this] { return clock.load(); }, 7) {}

  std::string Deal(const std::string& user, int room = 1) {
    auto reply = settlement.Deal(user, room);
    EXPECT_EQ(reply.code, 0) << reply.message;
    return reply.data.value("round_id", "");
  }
  // The inner list holds three numbers, so the JSON library builds an array from it and not a key
  // with its value: Log(500) is {"operations":[[1,1,500]]}.
  static std::string Log(long long score) { return json{{"operations", {{1, 1, score}}}}.dump(); }
  static std::string Claim(long long total) { return json{{"score", {{"total", total}}}}.dump(); }

  // Counted in seconds, as the lifetime added to it below is. It and seenInputs stand before
  // settlement, so they are built first and destroyed last.
  std::atomic<long long> clock{1'000'000};
  std::vector<json> seenInputs;
  RoundSettlement settlement;
};

TEST_F(RoundSettlementTest, AMatchedRoundPaysItsPrizeOnceAndTheEntryCostOnDealing) {
  auto reply = settlement.Deal("alice", 2);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["balance"], RoundSettlement::kStartBalance - 200);
  EXPECT_EQ(reply.data["room_extra_cfg"], "{\"speed\":1}");
  EXPECT_FALSE(reply.data.contains("groups"));  // the A/B answers stay with the stand-in
  const std::string id = reply.data["round_id"];

  auto settled = settlement.Settle("alice", id, Log(37252), Claim(37252));
  ASSERT_EQ(settled.code, 0) << settled.message;
  EXPECT_EQ(settled.data["verdict"], "match");
  EXPECT_EQ(settled.data["prize"], 372);  // 37252 / 100, whole coins
  EXPECT_EQ(settled.data["balance"], RoundSettlement::kStartBalance - 200 + 372);

  // The same post again pays nothing.
  auto again = settlement.Settle("alice", id, Log(37252), Claim(37252));
  EXPECT_EQ(again.code, RoundSettlement::kAlreadySettled);
  EXPECT_EQ(settlement.Balance("alice"), RoundSettlement::kStartBalance - 200 + 372);
}

TEST_F(RoundSettlementTest, RefusalsLeaveTheBalanceAsItWas) {
  struct Case {
    const char* what;
    std::string user, log, claim;
    bool expire, unknownId;
    int code;
  };
  // Each case deals bob a fresh round at 100 coins and none pays a prize, so seven cases use 700
  // of his 1,000. More than ten would leave him unable to enter.
  const std::vector<Case> cases = {
      {"an edited claim", "bob", Log(500), Claim(900), false, false, RoundSettlement::kNotMatched},
      {"a log that does not replay", "bob", json{{"operations", json::array()}}.dump(), Claim(0), false, false,
       RoundSettlement::kNotMatched},
      {"another player's round", "mallory", Log(500), Claim(500), false, false, RoundSettlement::kUnknownRound},
      {"an unknown round id", "bob", Log(500), Claim(500), false, true, RoundSettlement::kUnknownRound},
      {"an expired round", "bob", Log(500), Claim(500), true, false, RoundSettlement::kExpired},
      {"a log that is not an object", "bob", "[1,1,500]", Claim(500), false, false, RoundSettlement::kBadRequest},
      {"a claim that is not JSON", "bob", Log(500), "{", false, false, RoundSettlement::kBadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = Deal("bob");
    // Read after the deal, so the entry cost is already taken and only what Settle does can change
    // it.
    const long long before = settlement.Balance(c.user);
    // The clock is not set back. Later cases still work because their rounds are dealt at the new
    // time.
    if (c.expire) clock += RoundSettlement::kRoundLifetimeSeconds + 1;
    auto reply = settlement.Settle(c.user, c.unknownId ? id + "x" : id, c.log, c.claim);
    EXPECT_EQ(reply.code, c.code) << reply.message;
    EXPECT_EQ(settlement.Balance(c.user), before);
  }
}

TEST_F(RoundSettlementTest, AMismatchClosesTheRoundSoNoLogCanBeTriedAgain) {
  const std::string id = Deal("bob");
  EXPECT_EQ(settlement.Settle("bob", id, Log(500), Claim(900)).code, RoundSettlement::kNotMatched);
  // This log and claim agree at 900 and would match by themselves, so only the closed round can
  // refuse them.
  EXPECT_EQ(settlement.Settle("bob", id, Log(900), Claim(900)).code, RoundSettlement::kAlreadySettled);
}

TEST_F(RoundSettlementTest, TheVerifierSeesTheKeptEntryStringsNotTheClientsCopy) {
  const std::string id = Deal("carol");
  json log = {{"operations", {{1, 1, 500}}},
              {"gameCfg", "edited"},
              {"groups", {{"bot", true}}},
              {"input_steps", {3}}};
  ASSERT_EQ(settlement.Settle("carol", id, log.dump(), Claim(500)).code, 0);
  ASSERT_EQ(seenInputs.size(), 1u);
  const json& seen = seenInputs.front();
  // The first deal uses the starting seed, 7, so the kept string is "cfg-7" and the client's
  // "edited" must be gone.
  EXPECT_EQ(seen["gameCfg"], "cfg-7");
  EXPECT_EQ(seen["groups"]["bot"], false);
  EXPECT_EQ(seen["input_steps"], json::array({3}));  // the client's own members pass through
}

TEST_F(RoundSettlementTest, DealingRefusesUnknownRoomsAndPlayersWhoCannotPay) {
  // The refused room must cost nothing, or the five deals that follow would not all be affordable.
  EXPECT_EQ(settlement.Deal("dave", 9).code, RoundSettlement::kUnknownRoom);
  for (int i = 0; i < 5; ++i) Deal("dave", 2);  // 1000 - 5 x 200 = 0
  EXPECT_EQ(settlement.Deal("dave", 1).code, RoundSettlement::kBalanceTooLow);
  EXPECT_EQ(settlement.Balance("dave"), 0);
}

// Eight threads post the same valid round. The counter shows how many were told they were paid,
// and the balance shows what was really added: 100 for the entry, then 1000 / 100 = 10 back.
TEST_F(RoundSettlementTest, ConcurrentPostsOfOneRoundPayOnce) {
  const std::string id = Deal("erin");
  std::atomic<int> paid{0};
  std::vector<std::thread> posts;
  for (int i = 0; i < 8; ++i)
    posts.emplace_back([&] {
      if (settlement.Settle("erin", id, Log(1000), Claim(1000)).code == 0) ++paid;
    });
  // The threads hold references to id and paid, so all must end before the results are read.
  for (auto& t : posts) t.join();
  EXPECT_EQ(paid.load(), 1);
  EXPECT_EQ(settlement.Balance("erin"), RoundSettlement::kStartBalance - 100 + 10);
}

}  // namespace
}  // namespace bingo::devserver
