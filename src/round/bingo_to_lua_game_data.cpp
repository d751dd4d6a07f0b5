#include "round/bingo_to_lua_game_data.h"

#include <charconv>
#include "foundation/json_tool.h"

#include "foundation/q_string.h"
#include "round/bingo_manager.h"

namespace bingo::round {

namespace {

void appendInt(std::string& out, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void appendInts(std::string& out, const std::vector<int>& values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    appendInt(out, values[i]);
  }
  out += ']';
}

void appendField(std::string& out, const char* key, int v) {
  out += key;
  appendInt(out, v);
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
    for (std::size_t i = 0; i < numbers.size(); ++i)
      grid->status[i] = manager.Grid().GetGridNumberStatus(static_cast<int>(i));
  }

  replay = manager.Timeline().WriteData();
  version = manager.Store() ? manager.Store()->VersionCode() : manager.VersionCode();

  BingoDataManger& data = manager.GameData();
  GameEndType end = data.AchieveCloseType();
  int leaks = manager.Grid().GetLeakBallItemsCount();
  if (RoundLog* log = manager.Log()) {
    log->Debug(
        foundation::QString::Concat("【加速场】all good: ", data.is_all_perfect, " ", data.good_count));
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
  appendField(out, "{\"score\":{\"daub_score\":", score.daub_score);
  appendField(out, ",\"bingo_score\":", score.bingo_score);
  appendField(out, ",\"multi_bingo_score\":", score.multi_bingo_score);
  appendField(out, ",\"extra_score\":", score.extra_score);
  appendField(out, ",\"time_score\":", score.time_score);
  appendField(out, ",\"penalties\":", score.penalties);
  appendField(out, ",\"total\":", score.total);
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
  out += ",\"version\":" + foundation::JsonTool::Quote(version);
  appendField(out, "},\"achieve\":{\"events\":{\"room_close_type\":", events.room_close_type);
  appendField(out, ",\"fullhouse\":", events.fullhouse);
  appendField(out, ",\"all_perfect\":", events.all_perfect);
  out += "}}}";
  return out;
}

}  // namespace bingo::round
