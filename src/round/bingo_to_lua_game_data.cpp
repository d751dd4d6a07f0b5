#include "round/bingo_to_lua_game_data.h"

#include <nlohmann/json.hpp>

#include "foundation/q_string.h"
#include "round/bingo_manager.h"

namespace bingo::round {

namespace {

void appendInts(std::string& out, const std::vector<int>& values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  out += ']';
}

}  // namespace

void BingoToLuaGameData::LoadData(BingoManager& manager, bool withGrid) {
  present = true;
  const BingoScoreManager& s = manager.Score();
  score.daub_score = s.NumberScore();
  score.bingo_score = s.BingoScore();
  score.multi_bingo_score = s.NumberBingoScore();
  score.extra_score = s.ExtraScore();
  score.time_score = s.TimerScore();
  score.penalties = s.DecScore();
  score.total = s.TotalScore() + score.time_score;

  if (withGrid) {
    const auto& numbers = manager.GameData().GridNumbers();
    if (!grid) grid.emplace();
    grid->numbers = numbers;
    grid->status.assign(numbers.size(), 0);
    for (std::size_t i = 0; i < numbers.size(); ++i) grid->status[i] = manager.Grid().GetGridNumberStatus(static_cast<int>(i));
  }

  replay = manager.Timeline().WriteData();
  version = manager.VersionCode();

  BingoDataManger& data = manager.GameData();
  GameEndType end = data.AchieveCloseType();
  int leaks = manager.Grid().GetLeakBallItemsCount();
  if (RoundLog* log = manager.Log()) {
    log->Debug(foundation::QString::Concat("【加速场】all good: ", data.is_all_perfect, " ", data.good_count));
    log->Debug(foundation::QString::Concat("leak_count: ", leaks));
  }
  events.room_close_type = static_cast<int>(end);
  events.fullhouse = end == GameEndType::FullHouse ? 1 : 0;
  events.all_perfect =
      data.is_speed_mode && data.is_all_perfect && end != GameEndType::PlayerExit && leaks == 0 ? 1 : 0;
}

std::string BingoToLuaGameData::ToJson() const {
  std::string out;
  out.reserve(256 + replay.size() * 14);
  out += "{\"score\":{\"daub_score\":" + std::to_string(score.daub_score);
  out += ",\"bingo_score\":" + std::to_string(score.bingo_score);
  out += ",\"multi_bingo_score\":" + std::to_string(score.multi_bingo_score);
  out += ",\"extra_score\":" + std::to_string(score.extra_score);
  out += ",\"time_score\":" + std::to_string(score.time_score);
  out += ",\"penalties\":" + std::to_string(score.penalties);
  out += ",\"total\":" + std::to_string(score.total);
  out += "},\"grid\":";
  if (grid) {
    out += "{\"numbers\":";
    appendInts(out, grid->numbers);
    out += ",\"status\":";
    appendInts(out, grid->status);
    out += '}';
  } else {
    out += "null";
  }
  out += ",\"operations\":{\"replay\":";
  out += BingoTimelineManager::ToJson(replay);
  out += ",\"version\":" + nlohmann::json(version).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out += "},\"achieve\":{\"events\":{\"room_close_type\":" + std::to_string(events.room_close_type);
  out += ",\"fullhouse\":" + std::to_string(events.fullhouse);
  out += ",\"all_perfect\":" + std::to_string(events.all_perfect);
  out += "}}}";
  return out;
}

}  // namespace bingo::round
