#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bingo::devserver {

// A room the stand-in deals rounds for: what entering costs and the round's room text.
struct Room {
  int id = 0;
  std::string name;
  long long cost = 0;
  std::string roomExtraCfg;
};

// The verifier's answer for one round in bingo-replay's input form.
struct SettleVerdict {
  std::string verdict;  // "match", "mismatch" or "invalid"
  std::string reason;
  nlohmann::json result;  // the replayed result record (null for an invalid round)
};

// Rounds dealt and settled by the stand-in. A round is dealt to one player with its six entry
// strings, kept under its id until it expires, and settled once: the player's log and claim are
// verified against the entry strings kept here (never the client's copy), and a match credits
// the prize. Every refusal leaves the balance as it was. Safe to use from several threads.
class RoundSettlement {
 public:
  // The six entry strings of a new round for the room, as a JSON object of texts.
  using DealEntry = std::function<nlohmann::json(std::uint64_t seed, const Room& room)>;
  using Verify = std::function<SettleVerdict(const nlohmann::json& replayInput)>;

  static constexpr long long kStartBalance = 1000;
  static constexpr long long kRoundLifetimeSeconds = 30 * 60;
  // A matched round pays its replayed total score divided by this, in coins.
  static constexpr long long kScorePerCoin = 100;

  // Reply codes of the round endpoints (0 is success).
  static constexpr int kUnknownRoom = 4000;
  static constexpr int kUnknownRound = 4001;  // also another player's round: nothing is told
  static constexpr int kExpired = 4002;
  static constexpr int kAlreadySettled = 4003;
  static constexpr int kNotMatched = 4004;  // mismatch or invalid: the round is closed unpaid
  static constexpr int kBalanceTooLow = 4005;
  static constexpr int kBadRequest = 4006;

  RoundSettlement(std::vector<Room> rooms, DealEntry deal, Verify verify, std::function<long long()> now,
                  std::uint64_t seed);

  struct Reply {
    int code = 0;
    std::string message;
    nlohmann::json data;  // null unless code is 0 (a settled round's data also on kNotMatched)
  };
  // {"rooms": [{"room", "name", "cost"}...]}
  nlohmann::json Rooms() const;
  // {"round_id", "expires_at", "room", "cost", "balance", and the six entry strings}; the cost is
  // paid on dealing.
  Reply Deal(const std::string& user, int room);
  // `log` is the client's action log as a JSON object text ("operations" and whatever else the
  // client writes beside it); `claim` its claimed result record. What decides the round (the
  // entry strings, the A/B answers) is taken from the kept round, whatever the log says. The
  // data: {"round_id", "verdict", "reason", "result", "prize", "balance"}.
  Reply Settle(const std::string& user, const std::string& roundId, const std::string& log,
               const std::string& claim);
  long long Balance(const std::string& user);

 private:
  struct KeptRound {
    std::string user;
    long long expiresAt = 0;
    nlohmann::json entry;  // the six entry strings, the A/B answers
    bool settled = false;
  };
  long long& balanceOf(const std::string& user);  // with mutex_ held

  std::vector<Room> rooms_;
  DealEntry deal_;
  Verify verify_;
  std::function<long long()> now_;
  std::mutex mutex_;
  std::uint64_t nextSeed_;
  std::uint64_t dealt_ = 0;
  std::map<std::string, KeptRound> rounds_;
  std::map<std::string, long long> balances_;
};

}  // namespace bingo::devserver
