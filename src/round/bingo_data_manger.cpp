/*
 * Turns the input texts of a round into checked data and then answers questions about that round
 * while it is played. Text passes through ParseInputs, which decodes it into a separate
 * RoundInputs, then CheckInputs, which tests ranges and how the parts fit together, and last
 * take(), which replaces the held round; a fault before take() leaves the held round as it was.
 * GetSkillType relies on what CheckInputs let through. It and GetMemorySkillNumbers each move a
 * cursor that take() puts back to 0, so earlier calls decide what later ones give.
 */
#include "round/bingo_data_manger.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/game_tool.h"
#include "foundation/json_tool.h"
#include "foundation/q_string.h"
#include "round/bingo_manager.h"

namespace bingo::round {

using foundation::GameTool;

namespace {

// Both markers are below 0, so they cannot clash with the symbol values 0 to 63. They differ
// because one ends the decoding and the other is passed over.
constexpr signed char kNotBase64 = -1;
constexpr signed char kSpace = -2;

// The value of each character in standard Base64; whitespace is skipped.
constexpr std::array<signed char, 256> base64Values() {
  std::array<signed char, 256> t{};
  // Zero is the value of 'A', so a slot left at the array's initial 0 would read as a valid
  // symbol; hence the marking before any value is set.
  for (auto& v : t) v = kNotBase64;
  constexpr std::string_view symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The position in the string is the value: 'A' is 0, 'a' is 26, '0' is 52 and '/' is 63.
  for (std::size_t i = 0; i < symbols.size(); ++i)
    t[static_cast<unsigned char>(symbols[i])] = static_cast<signed char>(i);
  for (char c : {' ', '\n', '\r', '\t'}) t[static_cast<unsigned char>(c)] = kSpace;
  return t;
}
constexpr std::array<signed char, 256> kBase64Values = base64Values();

}  // namespace

// Standard Base64 with padding (at most two '=' at the end), whitespace ignored, decoded
// straight into numbers: the same bytes as the general decoder gives.
std::optional<std::vector<int>> BingoDataManger::ParamStringToIntArr(std::string_view src) {
  std::vector<int> out;
  // Four symbols give at most three bytes, so valid text does not outgrow this; whitespace and
  // padding only make it larger than needed.
  out.reserve(src.size() / 4 * 3);
  // bits gathers six bits per symbol and held counts the low bits not yet written out. "AQID" has
  // the values 0, 16, 8 and 3: after Q held is 12, so 16 >> 4 gives 1 and 4 bits stay; after I,
  // 1032 >> 2 is 258, which the mask cuts to 2; D completes 3. Used bits stay above held until
  // they are shifted out, which is why the mask is needed.
  unsigned bits = 0;
  int held = 0;
  std::size_t symbols = 0, padding = 0;
  for (char c : src) {
    // char may be signed, and without the cast a byte above 127 would become a negative index.
    const signed char v = kBase64Values[static_cast<unsigned char>(c)];
    if (v == kSpace) continue;
    ++symbols;
    // '=' has no value in the table, so it must be handled before the next test, which would
    // refuse it. That test also refuses any further symbol once padding has begun.
    if (c == '=') {
      ++padding;
      continue;
    }
    if (v == kNotBase64 || padding > 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<int>((bits >> held) & 0xffu));
    }
  }
  // '=' counts as a symbol: "AQ==" has four and gives the one number 1, while "AQ" has two and is
  // refused. "A===" has four as well, but its one real symbol holds less than a byte, so the
  // padding limit refuses it. Empty text passes as an empty list; CheckInputs refuses that for the
  // queue, the card and the skills, but not for the memory numbers.
  if (symbols % 4 != 0 || padding > 2) return std::nullopt;
  return out;
}

SharedGameCfg BingoDataManger::ParseGameCfg(std::string_view gameCfg, std::string& error) {
  auto cfg = GameTool::JsonToObject<BingoServerGameCfg>(gameCfg);
  if (!cfg.value) {
    error = "gameCfg is not a game configuration" + (cfg.error.empty() ? std::string() : ": " + cfg.error);
    return nullptr;
  }
  // The levels have to be synced before the object becomes const, because it may be shared between
  // rounds from then on.
  cfg.value->SyncData();
  return std::make_shared<const BingoServerGameCfg>(std::move(*cfg.value));
}

SharedGameCfg BingoDataManger::GameCfgFromTree(const nlohmann::json& tree) {
  if (tree.is_null()) return nullptr;
  // A tree that does not map makes get() throw; the exception ends here and becomes null.
  try {
    auto cfg = tree.get<BingoServerGameCfg>();
    cfg.SyncData();
    return std::make_shared<const BingoServerGameCfg>(std::move(cfg));
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::string BingoDataManger::IntArrToParamString(const std::vector<int>& numbers) {
  std::string bytes;
  bytes.reserve(numbers.size());
  // Keeps the low eight bits: 75 stays 75, but 256 becomes 0 and -1 becomes 255, so only 0 to 255
  // come back unchanged from ParamStringToIntArr.
  for (int n : numbers) bytes += static_cast<char>(static_cast<unsigned char>(n));
  return GameTool::Base64Encode(bytes);
}

std::optional<RoundInputs> BingoDataManger::ParseInputs(std::string_view gameCfg, std::string_view queue,
                                                        std::string_view chessboard, std::string_view skill,
                                                        std::string_view memory_skill,
                                                        std::string_view extraCfg, std::string& error) {
  auto cfg = ParseGameCfg(gameCfg, error);
  // ParseGameCfg has already put its reason into error, which is passed on unchanged.
  if (!cfg) return std::nullopt;
  return ParseInputs(std::move(cfg), queue, chessboard, skill, memory_skill, extraCfg, error);
}

std::optional<RoundInputs> BingoDataManger::ParseInputs(SharedGameCfg gameCfg, std::string_view queue,
                                                        std::string_view chessboard, std::string_view skill,
                                                        std::string_view memory_skill,
                                                        std::string_view extraCfg, std::string& error) {
  RoundInputs in;
  // A caller that parsed the configuration itself may hand over a null one. It has to stop here,
  // since CheckInputs dereferences it without a test.
  if (!gameCfg) {
    error = "no game configuration";
    return std::nullopt;
  }
  in.game_cfg = std::move(gameCfg);
  if (!extraCfg.empty()) {
    // Room information that does not parse counts as none: a normal round.
    auto room = GameTool::JsonToObject<BingoRoomExtraInfo>(extraCfg);
    in.room_cfg = std::move(room.value);
  }
  struct List {
    const char* name;
    std::string_view text;
    std::vector<int>* target;
  } lists[] = {{"queue", queue, &in.spawn_ball_numbers},
               {"chessboard", chessboard, &in.grid_numbers},
               {"skill", skill, &in.skill_ids},
               {"memory_skill", memory_skill, &in.memory_skill_cache}};
  // Stops at the first text that does not decode, so error names one list, as in "queue is not
  // Base64". The targets point into the local result, which is dropped with whatever was filled so
  // far. Lengths and ranges are left to CheckInputs.
  for (const List& l : lists) {
    auto numbers = ParamStringToIntArr(l.text);
    if (!numbers) {
      error = std::string(l.name) + " is not Base64";
      return std::nullopt;
    }
    *l.target = std::move(*numbers);
  }
  return in;
}

namespace {
constexpr int kMaxEnergyAmount = 10000;
constexpr int kMaxBingoScore = 100000;
constexpr int kMaxUpgrade = 1000000;
constexpr float kMaxFactor = 100.0f;
constexpr float kMaxSeconds = 3600.0f;

// |v| > bound, without the overflow of negating the smallest int.
constexpr bool outside(int v, int bound) {
  return v < -bound || v > bound;
}
}  // namespace

std::string BingoDataManger::CheckInputs(const RoundInputs& in) {
  using std::to_string;
  const BingoChooseCfg& choose = in.game_cfg->choose_config;
  // These are the entries that GetServerParamsInt picks by index for ServerCfgType 0 to 4.
  if (choose.add_score.size() < 5) {
    return "add_score has " + to_string(choose.add_score.size()) + " entries; 5 are needed";
  }
  // Tuning beyond these bounds is no real round; it would only overflow the score and energy sums.
  for (std::size_t i = 0; i < 5; ++i) {
    if (outside(choose.add_score[i], kMaxEnergyAmount))
      return "add_score[" + to_string(i) + "] is out of range";
  }
  if (outside(choose.bingo_score, kMaxBingoScore)) return "bingo_score is out of range";
  // Only the upper end is tested. Zero or less passes, because take() then falls back to the
  // default times.
  if (in.room_cfg && (in.room_cfg->game_time > kMaxSeconds || in.room_cfg->ball_time > kMaxSeconds)) {
    return "room_extra_cfg has a game_time or ball_time beyond an hour";
  }
  if (in.spawn_ball_numbers.size() < static_cast<std::size_t>(BingoConst::MaxNumber)) {
    return "queue has " + to_string(in.spawn_ball_numbers.size()) + " numbers; 75 are needed";
  }
  for (int i = 0; i < BingoConst::MaxNumber; ++i) {
    int n = in.spawn_ball_numbers[static_cast<std::size_t>(i)];
    // Zero passes in the queue, unlike on the card below.
    if (n < 0 || n > BingoConst::MaxNumber)
      return "queue number " + to_string(n) + " at " + to_string(i) + " is outside 0..75";
  }
  if (in.grid_numbers.size() < static_cast<std::size_t>(BingoConst::GridCells)) {
    return "chessboard has " + to_string(in.grid_numbers.size()) + " numbers; 25 are needed";
  }
  for (int i = 0; i < BingoConst::GridCells; ++i) {
    int n = in.grid_numbers[static_cast<std::size_t>(i)];
    // The centre's number is neither shown nor scored; servers may send anything there.
    if (i != BingoConst::SpecialIndex && (n < 1 || n > BingoConst::MaxNumber)) {
      return "chessboard number " + to_string(n) + " at cell " + to_string(i) + " is outside 1..75";
    }
  }
  // The log names numbers, not cells: a number on two cells could not be replayed unambiguously.
  std::array<int, BingoConst::MaxNumber + 1> cellOf;
  // Slot n holds the first cell that shows n, or -1. The range loop above must come first, since
  // card numbers serve as the index here. With 12 on cells 3 and 9, cell 3 stores 3 in slot 12 and
  // cell 9 finds it there, so the message can name both.
  cellOf.fill(-1);
  for (int i = 0; i < BingoConst::GridCells; ++i) {
    if (i == BingoConst::SpecialIndex) continue;
    int& seen = cellOf[static_cast<std::size_t>(in.grid_numbers[static_cast<std::size_t>(i)])];
    if (seen >= 0) {
      return "chessboard number " + to_string(in.grid_numbers[static_cast<std::size_t>(i)]) +
             " is on cells " + to_string(seen) + " and " + to_string(i);
    }
    seen = i;
  }
  if (in.skill_ids.empty()) return "the skill list is empty";
  bool speed = in.room_cfg && in.room_cfg->type == BingoRoomExtraInfo::kSpeedRound;
  bool anyDealable = false;
  // A type may be listed more than once; it is then dealt that many times per pass through the
  // list.
  for (int id : in.skill_ids) {
    if (id < static_cast<int>(BingoSkillType::Skill_AddScoreFactor) ||
        id > static_cast<int>(BingoSkillType::Skill_AddGameTime)) {
      return "skill id " + to_string(id) + " is not a skill type";
    }
    const ServerSkillCfg* cfg = choose.GetSkillByType(id);
    if (!cfg || cfg->config.empty()) return "skill id " + to_string(id) + " has no levels in skill_config";
    bool reachable = false;
    for (const auto& level : cfg->config) {
      // A negative upgrade is accepted within the bound but does not count as reachable, so at
      // least one level must start at 0 or more.
      reachable |= level.upgrade >= 0;
      if (outside(level.upgrade, kMaxUpgrade) || std::fabs(level.effect) > kMaxFactor ||
          std::fabs(level.time) > kMaxSeconds || std::fabs(level.pause) > kMaxSeconds) {
        return "skill " + to_string(id) + " has a level out of range";
      }
    }
    if (!reachable) return "skill id " + to_string(id) + " has no level that energy can reach";
    if (id == static_cast<int>(BingoSkillType::Skill_CustomSelectNumber) ||
        id == static_cast<int>(BingoSkillType::Skill_MemorySelectNumber)) {
      // Its step could never run, and the round would stand in the skill pause for good.
      for (const auto& level : cfg->config) {
        // Written as a negation so that not-a-number is refused along with zero and below.
        if (!(level.use_time > 0))
          return "skill " + to_string(id) + " has a level without time to choose numbers";
      }
    }
    if (id == static_cast<int>(BingoSkillType::Skill_AddScoreFactor) ||
        id == static_cast<int>(BingoSkillType::Skill_AddSpawnFactor)) {
      // A buff without time would last the rest of the round, and its end never reset the factor.
      for (const auto& level : cfg->config) {
        if (!(level.duration > 0))
          return "skill " + to_string(id) + " has a level whose buff time is not above 0";
      }
    }
    if (id == static_cast<int>(BingoSkillType::Skill_AddSpawnFactor)) {
      for (const auto& level : cfg->config) {
        if (!(level.factor > 0)) return "skill 4 has a level whose spawn factor is not above 0";
      }
    }
    // In a speed round GetSkillType passes over type 4 and tries on until another type turns up,
    // so a list holding nothing else would keep it looping forever.
    anyDealable |= !(speed && id == static_cast<int>(BingoSkillType::Skill_AddSpawnFactor));
  }
  if (!anyDealable) return "a speed round whose skills are all type 4 has no skill to deal";
  return {};
}

RoundSetupResult BingoDataManger::InitGameData(std::string_view gameCfg, std::string_view queue,
                                               std::string_view chessboard, std::string_view skill,
                                               std::string_view memory_skill, std::string_view extraCfg) {
  std::string error;
  auto inputs = ParseInputs(gameCfg, queue, chessboard, skill, memory_skill, extraCfg, error);
  if (!inputs) {
    // ParseInputs is static and cannot reach the log, so its fault is logged here. Faults from
    // CheckInputs are logged in the other overload, which gives one line per refusal.
    if (RoundLog* log = manager_.Log()) log->Always(">>>>>【Game】round refused: " + error);
    return {error};
  }
  return InitGameData(std::move(*inputs));
}

RoundSetupResult BingoDataManger::InitGameData(RoundInputs inputs) {
  std::string error = CheckInputs(inputs);
  if (!error.empty()) {
    if (RoundLog* log = manager_.Log()) log->Always(">>>>>【Game】round refused: " + error);
    return {error};
  }
  take(std::move(inputs));
  return {};
}

// Expects inputs that CheckInputs has passed. The recorded operations and the cached group answers
// are not touched here and carry over from the round before.
void BingoDataManger::take(RoundInputs in) {
  game_cfg = std::move(in.game_cfg);
  room_cfg = std::move(in.room_cfg);
  good_count = 0;
  if (!room_cfg) {
    is_speed_mode = false;
    is_all_perfect = false;
    manager_.NormalChangeUI();
  } else {
    is_speed_mode = room_cfg->type == BingoRoomExtraInfo::kSpeedRound;
    // Starts true only in a speed round; a wrong tap in BingoGridManager clears it.
    is_all_perfect = is_speed_mode;
    if (is_speed_mode) {
      manager_.SpeedChangeUI();
      if (RoundLog* log = manager_.Log()) {
        log->Debug(foundation::QString::Concat("【加速场】", room_cfg->ball_time, " ", room_cfg->game_time));
      }
    } else {
      manager_.NormalChangeUI();
    }
  }
  arr_spawn_ball_numbers = std::move(in.spawn_ball_numbers);
  arr_grid_numbers = std::move(in.grid_numbers);
  arr_skill_ids = std::move(in.skill_ids);
  arr_memory_skill_cache = std::move(in.memory_skill_cache);
  // The room's times win only when they are above 0: a game_time of 60 gives a round of 60
  // seconds, while 0 or no room information gives 90.
  round_length_ = room_cfg && room_cfg->game_time > 0 ? room_cfg->game_time : BingoConst::GameTime;
  ball_time_ = room_cfg && room_cfg->ball_time > 0 ? room_cfg->ball_time : BingoConst::SpawnCDTime;

  if (RoundLog* log = manager_.Log()) {
    std::string line = ">>>>>【Game】round data\nballs: ";
    for (int n : arr_spawn_ball_numbers) line += std::to_string(n) + ",";
    line += "\nmemory: ";
    for (int n : arr_memory_skill_cache) line += std::to_string(n) + ",";
    log->Debug(line);
  }
  current_skill_index = 0;
  memory_skill_cache_index = 0;
  manager_.ResetResultRecord();
  // Stands until something sets another end type, such as BingoGridManager::CheckBingo once the
  // whole card is daubed.
  game_end_type = GameEndType::PlayerExit;
}

RoundSetupResult BingoDataManger::InitGameCfg(std::string_view gameCfg) {
  std::string error;
  auto cfg = ParseGameCfg(gameCfg, error);
  if (!cfg) {
    if (RoundLog* log = manager_.Log()) log->Always(">>>>>【Game】tutorial refused: " + error);
    return {error};
  }
  // Replaces the configuration alone, without CheckInputs; the card and the balls stay as they are
  // until SetTutorialRound fills them.
  game_cfg = std::move(cfg);
  return {};
}

RoundSetupResult BingoDataManger::InitTimelineGameData(std::string_view gameCfg, std::string_view queue,
                                                       std::string_view chessboard, std::string_view skill,
                                                       std::string_view memory_skill,
                                                       std::string_view oprations,
                                                       std::string_view extraCfg) {
  // The room information is kept when it is given: a speed round replays as a speed round.
  RoundSetupResult r = InitGameData(gameCfg, queue, chessboard, skill, memory_skill, extraCfg);
  // Parsing may stop after some records were stored, so the list is emptied to avoid replaying
  // half of it. The result stays ok: the round is set up, just without operations.
  if (r.ok() && !ParamStringToTimelineData(oprations)) list_timeline_data.clear();
  return r;
}

bool BingoDataManger::ParamStringToTimelineData(std::string_view src) {
  list_timeline_data.clear();
  auto tree = foundation::JsonTool::Parse(src);
  if (!tree || !tree->is_array()) return false;
  for (const auto& rec : *tree) {
    // Elements after the third are ignored. The first three must be JSON integers, so a record
    // with 1.0 in one of them is refused.
    if (!rec.is_array() || rec.size() < 3) return false;
    TimelineRecord r{};
    for (std::size_t i = 0; i < 3; ++i) {
      if (!rec[i].is_number_integer()) return false;
      r[i] = rec[i].get<int>();
    }
    list_timeline_data.push_back(r);
  }
  return true;
}

int BingoDataManger::GetServerParamsInt(ServerCfgType type) const {
  int t = static_cast<int>(type);
  if (t >= 0 && t <= 4) {
    const auto& add = game_cfg->choose_config.add_score;
    // The tutorial's configuration is taken without CheckInputs, so add_score can be shorter than
    // five here; a missing entry counts as 0.
    return static_cast<std::size_t>(t) < add.size() ? add[static_cast<std::size_t>(t)] : 0;
  }
  if (type == ServerCfgType::Bingo_Score) return game_cfg->choose_config.bingo_score;
  return 0;
}

float BingoDataManger::GetServerParamsFloat(ServerCfgType type) const {
  // The two times come from the fields that take() worked out, since the int version answers 0 for
  // them.
  if (type == ServerCfgType::GameTime) return round_length_;
  if (type == ServerCfgType::SpawnCDTime) return ball_time_;
  return static_cast<float>(GetServerParamsInt(type));
}

int BingoDataManger::GetSkillType() {
  if (arr_skill_ids.empty()) return 0;
  int taken;
  // Deals the list in a circle and keeps its place between calls. With the ids 1, 4, 5 in a speed
  // round the calls give 1, 5, 1: the second reads 4, passes over it and goes on to 5. The cursor
  // is advanced before the test, so a skipped entry is not read again at once.
  do {
    taken = arr_skill_ids[static_cast<std::size_t>(current_skill_index)];
    current_skill_index = (current_skill_index + 1) % static_cast<int>(arr_skill_ids.size());
  } while (is_speed_mode && taken == static_cast<int>(BingoSkillType::Skill_AddSpawnFactor));
  return taken;
}

const BingoSkillCfgItem* BingoDataManger::GetSkillCfg_CurrentLevel(int type, int energy) const {
  const ServerSkillCfg* s = game_cfg->choose_config.GetSkillByType(type);
  // Null when the configuration has no skill of this type, so the result must be tested before
  // use.
  return s ? s->GetSkillCurrentLevel(energy) : nullptr;
}

const BingoSkillCfgItem* BingoDataManger::GetSkillCfg_NextLevel(int type, int energy) const {
  const ServerSkillCfg* s = game_cfg->choose_config.GetSkillByType(type);
  return s ? s->GetSkillNextLevel(energy) : nullptr;
}

void BingoDataManger::GetMemorySkillNumbers(std::vector<int>& list, int numberCount) {
  list.clear();
  const int size = static_cast<int>(arr_memory_skill_cache.size());
  // Examines each entry at most once per call, so the list can end up shorter than numberCount.
  // The cursor lives on between calls and wraps only before a read: with 7, 20, 33, of which 20 is
  // daubed, asking for two gives 7 and 33 and leaves the cursor at 3, and the next call starts
  // again at 7.
  for (int examined = 0; examined < size && static_cast<int>(list.size()) < numberCount; ++examined) {
    if (memory_skill_cache_index >= size) memory_skill_cache_index = 0;
    int n = arr_memory_skill_cache[static_cast<std::size_t>(memory_skill_cache_index)];
    ++memory_skill_cache_index;
    if (!manager_.Grid().GridNumberIsCompleted(n)) list.push_back(n);
  }
}

bool BingoDataManger::group(int& cache, std::string_view key) {
  // 0 means not asked yet, 1 yes and 2 no, so the scripts are asked once per key until
  // ForgetGroupAnswers puts the 0 back.
  if (cache == 0) cache = manager_.Scripts().IsBCGroup(key) ? 1 : 2;
  return cache == 1;
}

int BingoDataManger::GetGameEndCount() {
  return manager_.Scripts().PlayerGameEndCount();
}

void BingoDataManger::ForgetGroupAnswers() {
  iIsBotBGroup = iIsLeakBGroup = iIsBingoBtnGroup = iIsSkillGuideGroup = iIsAutoBingoGroup = 0;
}

}  // namespace bingo::round
