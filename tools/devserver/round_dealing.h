#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/devserver/round_settlement.h"

namespace bingo::devserver {

// The rooms of the stand-in's data file "rooms.json": [{"room", "name", "cost", "room_extra_cfg"}];
// entries that are not whole are skipped, and no readable entry gives the two default rooms.
std::vector<Room> ReadRooms(const std::string& text);

// Deals the sample tuning's rounds: one card, ball order and skill order per seed.
RoundSettlement::DealEntry SampleDealer();

// Verifies a round in bingo-replay's input form with the replay engine.
SettleVerdict VerifyWithReplay(const nlohmann::json& input);

}  // namespace bingo::devserver
