/*
 * Takes a snapshot of a round's result and writes it as JSON. LoadData copies scores, the optional
 * card, the action log, the version and the end flags out of the managers, so it has to run before
 * the text is made. AppendJson then sizes the output once and fills it through a raw pointer that
 * each small writer advances and hands on.
 */
#include "round/bingo_to_lua_game_data.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include "foundation/json_tool.h"

#include "foundation/q_string.h"
#include "round/bingo_manager.h"

namespace bingo::round {

namespace {

// Writers into a buffer sized for the whole text beforehand.
char* put(char* p, std::string_view text) {
  // There is no bounds check here; the caller's size estimate has to cover the text.
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

char* putInt(char* p, int v) {
  return std::to_chars(p, p + 11, v).ptr;
}

char* putInts(char* p, const std::vector<int>& values) {
  *p++ = '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) *p++ = ',';
    p = putInt(p, values[i]);
  }
  *p++ = ']';
  return p;
}

// {"key":value,...} of a part's fields.
template <typename Part, std::size_t N>
char* putFields(char* p, const Part& part, const ResultField<Part> (&fields)[N]) {
  *p++ = '{';
  for (std::size_t i = 0; i < N; ++i) {
    if (i) *p++ = ',';
    *p++ = '"';
    // Keys are written without escaping, so the field tables must hold plain names free of quotes
    // and backslashes.
    p = put(p, fields[i].key);
    p = put(p, "\":");
    p = putInt(p, part.*fields[i].member);
  }
  *p++ = '}';
  return p;
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
  for (char c : text) {
    // Bytes above ASCII are caught whether char is signed (negative, below 0x20) or unsigned
    // (above 0x7e). Nothing has been appended yet at this point, so the library can quote the
    // whole text from its start.
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      out += foundation::JsonTool::Quote(text);
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

void BingoToLuaGameData::LoadData(BingoManager& manager, bool withGrid) {
  present = true;
  const BingoScoreManager& s = manager.Score();
  score.daub_score = s.NumberScore();
  score.bingo_score = s.BingoScore();
  score.multi_bingo_score = s.NumberBingoScore();
  score.extra_score = s.ExtraScore();
  score.time_score = s.TimerScore();
  score.penalties = s.DecScore();
  // The time score is added on top of TotalScore: 500 with a time score of 40 gives 540.
  score.total = s.TotalScore() + score.time_score;

  if (withGrid) {
    const auto& numbers = manager.GameData().GridNumbers();
    // An existing grid is reused, and its two lists are overwritten; status[i] belongs to
    // numbers[i]. Without withGrid the grid is left as it was.
    if (!grid) grid.emplace();
    grid->numbers = numbers;
    grid->status.assign(numbers.size(), 0);
    for (std::size_t i = 0; i < numbers.size(); ++i)
      grid->status[i] = manager.Grid().GetGridNumberStatus(static_cast<int>(i));
  }

  // This is a copy, so actions recorded later do not change the result.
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
  // The conditional covers the whole && chain: a speed round with every hit perfect still gives 0
  // if one ball leaked or the player left.
  events.all_perfect =
      data.is_speed_mode && data.is_all_perfect && end != GameEndType::PlayerExit && leaks == 0 ? 1 : 0;
}

std::string BingoToLuaGameData::ToJson() const {
  std::string out;
  AppendJson(out);
  return out;
}

void BingoToLuaGameData::AppendJson(std::string& out) const {
  std::string version_json;
  // The version is quoted first because escaping can lengthen it, and the size below needs the
  // final length.
  AppendQuoted(version_json, version);
  // Keys and marks take under 400 characters; a number at most 11; a record at most 36.
  std::size_t size = 400 + version_json.size() + 36 * replay.size() + 2;
  // Each number takes up to 11 characters and a comma, so a 25-cell card adds 12 * 50 = 600.
  if (grid) size += 12 * (grid->numbers.size() + grid->status.size());
  const std::size_t start = out.size();
  out.resize(start + size);
  // The pointer is taken after the resize, which may move the buffer.
  char* p = out.data() + start;
  p = put(p, "{\"score\":");
  p = putFields(p, score, kScoreFields);
  p = put(p, ",\"grid\":");
  if (grid) {
    p = put(p, "{\"numbers\":");
    p = putInts(p, grid->numbers);
    p = put(p, ",\"status\":");
    p = putInts(p, grid->status);
    *p++ = '}';
  } else {
    p = put(p, "null");
  }
  p = put(p, ",\"operations\":{\"replay\":");
  p = BingoTimelineManager::PutJson(p, replay);
  p = put(p, ",\"version\":");
  p = put(p, version_json);
  p = put(p, "},\"achieve\":{\"events\":");
  p = putFields(p, events, kAchieveEventFields);
  p = put(p, "}}");
  // Cuts off the unused tail; text that was in out before the call stays in front.
  out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace bingo::round
