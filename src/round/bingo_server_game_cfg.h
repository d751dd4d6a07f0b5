#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bingo::round {

// One level of one skill. The server sends upgrade, effect, time and pause; SyncData fills the
// working fields from them.
struct BingoSkillCfgItem {
  int id = 0;
  int type = 0;
  int level = 0;
  int energy = 0;
  float factor = 0;
  float duration = 0;
  std::string description;
  float use_time = 0;
  int upgrade = 0;
  float effect = 0;
  float time = 0;
  float pause = 0;

  void SyncData(int typeValue, int index);
};

struct ServerSkillCfg {
  int type = 0;
  std::vector<BingoSkillCfgItem> config;

  // Among the levels with upgrade <= energy (never a negative upgrade), the highest upgrade,
  // the later on a tie; null when none.
  const BingoSkillCfgItem* GetSkillCurrentLevel(int energy) const;
  // Among the levels with upgrade > energy, the lowest upgrade, the later on a tie; null when none.
  const BingoSkillCfgItem* GetSkillNextLevel(int energy) const;
};

struct BingoChooseCfg {
  int id = 0;
  std::vector<int> add_score;
  std::vector<ServerSkillCfg> skill_config;
  int bingo_score = 0;

  const ServerSkillCfg* GetSkillByType(int type) const;
};

struct BingoServerGameCfg {
  BingoChooseCfg choose_config;
  std::vector<int> all_configs;

  void SyncData();
};

struct BingoRoomExtraInfo {
  int type = 0;
  float ball_time = 0;
  float game_time = 0;
  std::map<std::string, std::string> all_perfect;

  static constexpr int kSpeedRound = 3;
};

// Mapped by field name; numbers out of a field's range are refused (see JsonFields).
void from_json(const nlohmann::json& j, BingoSkillCfgItem& v);
void from_json(const nlohmann::json& j, ServerSkillCfg& v);
void from_json(const nlohmann::json& j, BingoChooseCfg& v);
void from_json(const nlohmann::json& j, BingoServerGameCfg& v);
void from_json(const nlohmann::json& j, BingoRoomExtraInfo& v);

}  // namespace bingo::round
