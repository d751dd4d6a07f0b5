#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "round/bingo_const.h"
#include "round/bingo_server_game_cfg.h"
#include "round/bingo_timeline_manager.h"

namespace bingo::round {

class BingoManager;

// Why a round's inputs were refused; empty when they were taken.
struct RoundSetupResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// A parsed game configuration, never changed after its levels are synced: rounds of one tuning
// may share it.
using SharedGameCfg = std::shared_ptr<const BingoServerGameCfg>;

// The parsed inputs of one round, checked, before any of them is taken.
struct RoundInputs {
  SharedGameCfg game_cfg;
  std::optional<BingoRoomExtraInfo> room_cfg;
  std::vector<int> spawn_ball_numbers;
  std::vector<int> grid_numbers;
  std::vector<int> skill_ids;
  std::vector<int> memory_skill_cache;
};

// The per-round data holder: parses and keeps the round's six input strings and answers the
// engine's questions about them.
class BingoDataManger {
 public:
  explicit BingoDataManger(BingoManager& manager) : manager_(manager) {}

  // Parses and checks the six strings; on any fault nothing is changed and the first fault is
  // named in the result (and logged).
  RoundSetupResult InitGameData(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                                std::string_view skill, std::string_view memory_skill,
                                std::string_view extraCfg);
  // The same for inputs parsed elsewhere (the replay verifier parses in bulk).
  RoundSetupResult InitGameData(RoundInputs inputs);
  RoundSetupResult InitGameCfg(std::string_view gameCfg);
  RoundSetupResult InitTimelineGameData(std::string_view gameCfg, std::string_view queue,
                                        std::string_view chessboard, std::string_view skill,
                                        std::string_view memory_skill, std::string_view oprations,
                                        std::string_view extraCfg = {});

  // Parses the six strings without taking them; error set on the first fault.
  static std::optional<RoundInputs> ParseInputs(std::string_view gameCfg, std::string_view queue,
                                                std::string_view chessboard, std::string_view skill,
                                                std::string_view memory_skill, std::string_view extraCfg,
                                                std::string& error);
  // The game configuration alone (levels synced); none with the reason in error.
  static SharedGameCfg ParseGameCfg(std::string_view gameCfg, std::string& error);
  // The same from a tree already parsed from the text; none when it does not map (ParseGameCfg
  // then names the reason).
  static SharedGameCfg GameCfgFromTree(const nlohmann::json& tree);
  // Everything but the game configuration, which the caller parsed already.
  static std::optional<RoundInputs> ParseInputs(SharedGameCfg gameCfg, std::string_view queue,
                                                std::string_view chessboard, std::string_view skill,
                                                std::string_view memory_skill, std::string_view extraCfg,
                                                std::string& error);
  // Checks parsed inputs; the first fault, or empty.
  static std::string CheckInputs(const RoundInputs& inputs);
  // Base64 text to numbers 0..255; none when the text is not Base64.
  static std::optional<std::vector<int>> ParamStringToIntArr(std::string_view src);
  // The other way: numbers 0..255 to the Base64 text of their bytes (for recorded rounds and tests).
  static std::string IntArrToParamString(const std::vector<int>& numbers);
  bool ParamStringToTimelineData(std::string_view src);

  int GetServerParamsInt(ServerCfgType type) const;
  float GetServerParamsFloat(ServerCfgType type) const;
  float RoundLength() const { return round_length_; }
  float BallTime() const { return ball_time_; }

  int GetSkillType();
  const BingoSkillCfgItem* GetSkillCfg_CurrentLevel(int type, int energy) const;
  const BingoSkillCfgItem* GetSkillCfg_NextLevel(int type, int energy) const;
  void GetMemorySkillNumbers(std::vector<int>& list, int numberCount);

  GameEndType AchieveCloseType() const { return game_end_type; }
  void SetAchieveCloseType(GameEndType t) { game_end_type = t; }

  // The A/B tests' keys.
  static constexpr std::string_view kBotGroup = "bot_1014";
  static constexpr std::string_view kLeakGroup = "chessboard_0117";
  static constexpr std::string_view kBingoBtnGroup = "button_230315";
  static constexpr std::string_view kSkillGuideGroup = "skill_0117";
  static constexpr std::string_view kAutoBingoGroup = "auto_bingo";
  bool IsBotBGroup() { return group(iIsBotBGroup, kBotGroup); }
  bool IsLeakBGroup() { return group(iIsLeakBGroup, kLeakGroup); }
  bool IsBingoBtnBCGroup() { return group(iIsBingoBtnGroup, kBingoBtnGroup); }
  bool IsSkillGuideBCGroup() { return group(iIsSkillGuideGroup, kSkillGuideGroup); }
  bool IsAutoBingoBCGroup() { return group(iIsAutoBingoGroup, kAutoBingoGroup); }
  int GetGameEndCount();
  // Forgets the cached group answers (a verifier replays rounds of many players in one run).
  void ForgetGroupAnswers();

  const BingoServerGameCfg& GameCfg() const { return *game_cfg; }
  const std::optional<BingoRoomExtraInfo>& RoomCfg() const { return room_cfg; }
  const std::vector<int>& SpawnBallNumbers() const { return arr_spawn_ball_numbers; }
  // The tutorial's card and its one ball number in place of the server's round.
  void SetTutorialRound(const std::array<int, BingoConst::GridCells>& numbers, int ball) {
    arr_grid_numbers.assign(numbers.begin(), numbers.end());
    arr_spawn_ball_numbers.assign(BingoConst::MaxNumber, ball);
  }
  const std::vector<int>& GridNumbers() const { return arr_grid_numbers; }
  const std::vector<int>& SkillIds() const { return arr_skill_ids; }
  const std::vector<int>& MemorySkillCache() const { return arr_memory_skill_cache; }
  const std::vector<TimelineRecord>& TimelineData() const { return list_timeline_data; }
  int MemorySkillCacheIndex() const { return memory_skill_cache_index; }

  bool is_speed_mode = false;
  bool is_all_perfect = false;
  int good_count = 0;

 private:
  bool group(int& cache, std::string_view key);
  void take(RoundInputs inputs);

  BingoManager& manager_;
  SharedGameCfg game_cfg = std::make_shared<const BingoServerGameCfg>();
  std::optional<BingoRoomExtraInfo> room_cfg;
  std::vector<int> arr_spawn_ball_numbers;
  std::vector<int> arr_grid_numbers;
  std::vector<int> arr_skill_ids;
  std::vector<int> arr_memory_skill_cache;
  std::vector<TimelineRecord> list_timeline_data;
  int current_skill_index = 0;
  int memory_skill_cache_index = 0;
  GameEndType game_end_type = GameEndType::PlayerExit;
  int iIsBotBGroup = 0;
  int iIsLeakBGroup = 0;
  int iIsBingoBtnGroup = 0;
  int iIsSkillGuideGroup = 0;
  int iIsAutoBingoGroup = 0;
  float round_length_ = BingoConst::GameTime;
  float ball_time_ = BingoConst::SpawnCDTime;
};

}  // namespace bingo::round
