#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "round/bingo_timeline_manager.h"

namespace bingo::round {

class BingoManager;

struct BingoToLuaScore {
  int daub_score = 0;
  int bingo_score = 0;
  int multi_bingo_score = 0;
  int extra_score = 0;
  int time_score = 0;
  int penalties = 0;
  int total = 0;
};

// A whole-number field of a result part by its key, in the record's order.
template <typename Part>
struct ResultField {
  std::string_view key;
  int Part::*member;
};
inline constexpr ResultField<BingoToLuaScore> kScoreFields[] = {
    {"daub_score", &BingoToLuaScore::daub_score},
    {"bingo_score", &BingoToLuaScore::bingo_score},
    {"multi_bingo_score", &BingoToLuaScore::multi_bingo_score},
    {"extra_score", &BingoToLuaScore::extra_score},
    {"time_score", &BingoToLuaScore::time_score},
    {"penalties", &BingoToLuaScore::penalties},
    {"total", &BingoToLuaScore::total},
};

struct BingoToLuaGrid {
  std::vector<int> numbers;
  std::vector<int> status;
};

struct BingoAchieveEvents {
  int room_close_type = 1;
  int fullhouse = 0;
  int all_perfect = 0;
};

inline constexpr ResultField<BingoAchieveEvents> kAchieveEventFields[] = {
    {"room_close_type", &BingoAchieveEvents::room_close_type},
    {"fullhouse", &BingoAchieveEvents::fullhouse},
    {"all_perfect", &BingoAchieveEvents::all_perfect},
};

// Appends text as a JSON string: plain printable ASCII as it is, anything else through the JSON
// library (escapes and invalid UTF-8 replaced).
void AppendQuoted(std::string& out, std::string_view text);

// The round's result as the scripts receive it. Keys keep this order in the JSON text.
struct BingoToLuaGameData {
  bool present = false;
  BingoToLuaScore score;
  std::optional<BingoToLuaGrid> grid;
  std::vector<TimelineRecord> replay;
  std::string version;
  BingoAchieveEvents events;

  // Fills the score, operations and achievements from the round (the card only when withGrid).
  void LoadData(BingoManager& manager, bool withGrid);
  std::string ToJson() const;
  // The same text, appended to out.
  void AppendJson(std::string& out) const;
};

}  // namespace bingo::round
