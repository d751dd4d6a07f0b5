/*
 * Sells rounds to players and settles each at most once, with balances and rounds held in memory
 * behind one mutex. Deal charges the room's cost and stores the entry under a new id; Settle looks
 * that id up, lays the stored entry over the player's log, passes the result to the verifier and
 * pays for a match. The callbacks given to the constructor run with the mutex held, so they must
 * not call Deal, Settle or Balance, which would lock it again.
 */
#include "tools/devserver/round_settlement.h"

#include <cstdio>
#include <utility>

namespace bingo::devserver {

using nlohmann::json;

namespace {

// The members of a round in the verifier's input form that the stand-in decides.
constexpr const char* kKeptMembers[] = {"gameCfg",   "queue",  "chessboard",         "skill",
                                        "memory_skill", "room_extra_cfg", "groups", "ignore_used_number"};

RoundSettlement::Reply refusal(int code, std::string message) {
  return {code, std::move(message), nullptr};
}

// The low 32 bits of the seed in hex, then the count in decimal: seed 0x1a and count 3 give
// "r1a-3". The count keeps ids apart even when the seed bits repeat. The longest text is 30
// characters, within the buffer.
std::string roundIdOf(std::uint64_t seed, std::uint64_t n) {
  char text[40];
  std::snprintf(text, sizeof text, "r%llx-%llu", static_cast<unsigned long long>(seed & 0xffffffffu),
                static_cast<unsigned long long>(n));
  return text;
}

}  // namespace

RoundSettlement::RoundSettlement(std::vector<Room> rooms, DealEntry deal, Verify verify,
                                 std::function<long long()> now, std::uint64_t seed)
    : rooms_(std::move(rooms)), deal_(std::move(deal)), verify_(std::move(verify)), now_(std::move(now)),
      nextSeed_(seed) {}

json RoundSettlement::Rooms() const {
  json list = json::array();
  for (const Room& r : rooms_) list.push_back({{"room", r.id}, {"name", r.name}, {"cost", r.cost}});
  return {{"rooms", list}};
}

// A player seen for the first time gets kStartBalance; an existing balance is left alone. The
// reference stays good while other players are added, because a std::map does not move its
// elements.
long long& RoundSettlement::balanceOf(const std::string& user) {
  return balances_.try_emplace(user, kStartBalance).first->second;
}

long long RoundSettlement::Balance(const std::string& user) {
  std::lock_guard lock(mutex_);
  return balanceOf(user);
}

RoundSettlement::Reply RoundSettlement::Deal(const std::string& user, int roomId) {
  const Room* room = nullptr;
  for (const Room& r : rooms_)
    if (r.id == roomId) room = &r;
  if (!room) return refusal(kUnknownRoom, "unknown room");
  std::lock_guard lock(mutex_);
  long long& balance = balanceOf(user);
  // A balance equal to the cost is enough: from 1000, a room costing 200 can be entered five
  // times, down to 0.
  if (balance < room->cost) return refusal(kBalanceTooLow, "balance too low");
  json entry = deal_(nextSeed_++, *room);
  if (!entry.is_object()) return refusal(kBadRequest, "no round could be dealt");
  entry["room_extra_cfg"] = room->roomExtraCfg;
  entry["groups"] = {{"bot", false}, {"auto_bingo", false}, {"leak", false}};
  entry["ignore_used_number"] = false;
  // Charged only once a round has been dealt, so the refusals above cost nothing.
  balance -= room->cost;
  const std::string id = roundIdOf(nextSeed_, ++dealt_);
  KeptRound& kept = rounds_[id];
  kept.user = user;
  kept.expiresAt = now_() + kRoundLifetimeSeconds;
  kept.entry = entry;
  json data = entry;
  // The player's copy leaves out these two settings; the kept entry still has them for Settle.
  data.erase("groups");
  data.erase("ignore_used_number");
  data["round_id"] = id;
  data["expires_at"] = kept.expiresAt;
  data["room"] = room->id;
  data["cost"] = room->cost;
  data["balance"] = balance;
  return {0, "ok", std::move(data)};
}

RoundSettlement::Reply RoundSettlement::Settle(const std::string& user, const std::string& roundId,
                                               const std::string& log, const std::string& claim) {
  json input = json::parse(log, nullptr, false);
  json claimed = json::parse(claim, nullptr, false);
  if (!input.is_object() || !input.contains("operations"))
    return refusal(kBadRequest, "the log is not an object with operations");
  // Refusals up to the expiry check leave the round open, so a malformed log or claim can be
  // corrected and sent again.
  if (!claimed.is_object()) return refusal(kBadRequest, "the claim is not an object");

  std::lock_guard lock(mutex_);
  auto it = rounds_.find(roundId);
  // Another player's round is answered as an unknown one, so ids tell nothing about others.
  if (it == rounds_.end() || it->second.user != user) return refusal(kUnknownRound, "unknown round");
  KeptRound& kept = it->second;
  if (kept.settled) return refusal(kAlreadySettled, "round already settled");
  // The last second still counts: a round dealt at 1000 expires at 2800, is accepted at 2800 and
  // refused at 2801.
  if (now_() > kept.expiresAt) return refusal(kExpired, "round expired");
  // Closed whatever the verdict: a round is settled once, so a log cannot be tried again.
  kept.settled = true;

  // Erasing first matters when the kept entry lacks one of these members: the copy below would not
  // overwrite it, and the value from the log would reach the verifier.
  for (const char* member : kKeptMembers) input.erase(member);
  for (const auto& [key, value] : kept.entry.items()) input[key] = value;
  input["claimed"] = std::move(claimed);
  SettleVerdict verdict = verify_(input);

  long long& balance = balanceOf(user);
  long long prize = 0;
  if (verdict.verdict == "match") {
    long long total = 0;
    if (verdict.result.is_object() && verdict.result.contains("score")) {
      const json& score = verdict.result["score"];
      if (score.is_object() && score.contains("total") && score["total"].is_number_integer())
        total = score["total"].get<long long>();
    }
    // Whole coins only: a total of 12345 pays 123 and 99 pays 0. A missing, non-integer or
    // negative total also pays 0, though the round still counts as matched.
    prize = total > 0 ? total / kScorePerCoin : 0;
    balance += prize;
  }
  json data = {{"round_id", roundId}, {"verdict", verdict.verdict}, {"reason", verdict.reason},
               {"result", verdict.result}, {"prize", prize},       {"balance", balance}};
  if (verdict.verdict != "match") return {kNotMatched, "round not matched", std::move(data)};
  return {0, "ok", std::move(data)};
}

}  // namespace bingo::devserver
