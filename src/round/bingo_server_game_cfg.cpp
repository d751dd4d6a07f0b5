/*
 * Reads the skill and room configuration from JSON and finds the level of a skill that an amount
 * of energy reaches. The order is parse, then BingoServerGameCfg::SyncData, then lookups, because
 * parsing does not fill the working fields by itself. Lookups return pointers into the
 * configuration's own vectors, so these must not be changed while such a pointer is in use.
 */
#include "round/bingo_server_game_cfg.h"

#include "foundation/json_fields.h"

namespace bingo::round {

// Type comes from the owning skill and level from the position in its list, so index 0 is level 1
// and the order of the list matters. Values parsed into these working fields are overwritten.
void BingoSkillCfgItem::SyncData(int typeValue, int index) {
  type = typeValue;
  level = index + 1;
  energy = upgrade;
  factor = effect;
  duration = time;
  use_time = pause;
}

// With upgrades 0, 10 and 30 and energy 12, this takes 0, then 10, and skips 30. The list need not
// be sorted.
const BingoSkillCfgItem* ServerSkillCfg::GetSkillCurrentLevel(int energyValue) const {
  const BingoSkillCfgItem* best = nullptr;
  for (const auto& item : config) {
    if (item.upgrade < 0 || item.upgrade > energyValue) continue;
    if (!best || item.upgrade >= best->upgrade) best = &item;
  }
  return best;
}

// With upgrades 0, 10 and 30 and energy 12 this gives 30; at energy 30 it gives null, as the bound
// is strict.
const BingoSkillCfgItem* ServerSkillCfg::GetSkillNextLevel(int energyValue) const {
  const BingoSkillCfgItem* best = nullptr;
  for (const auto& item : config) {
    if (item.upgrade <= energyValue) continue;
    if (!best || item.upgrade <= best->upgrade) best = &item;
  }
  return best;
}

// If a type is listed twice, the first entry wins; null when the type is absent.
const ServerSkillCfg* BingoChooseCfg::GetSkillByType(int type) const {
  for (const auto& s : skill_config) {
    if (s.type == type) return &s;
  }
  return nullptr;
}

// Running it again gives the same result, since the source fields are not touched.
void BingoServerGameCfg::SyncData() {
  for (auto& skill : choose_config.skill_config) {
    for (std::size_t j = 0; j < skill.config.size(); ++j)
      skill.config[j].SyncData(skill.type, static_cast<int>(j));
  }
}

using foundation::JsonFields;

// Of these, id and description have no counterpart in SyncData and stay as read.
void from_json(const nlohmann::json& j, BingoSkillCfgItem& v) {
  JsonFields::member(j, "id", v.id);
  JsonFields::member(j, "type", v.type);
  JsonFields::member(j, "level", v.level);
  JsonFields::member(j, "energy", v.energy);
  JsonFields::member(j, "factor", v.factor);
  JsonFields::member(j, "duration", v.duration);
  JsonFields::member(j, "description", v.description);
  JsonFields::member(j, "use_time", v.use_time);
  JsonFields::member(j, "upgrade", v.upgrade);
  JsonFields::member(j, "effect", v.effect);
  JsonFields::member(j, "time", v.time);
  JsonFields::member(j, "pause", v.pause);
}

void from_json(const nlohmann::json& j, ServerSkillCfg& v) {
  JsonFields::member(j, "type", v.type);
  JsonFields::member(j, "config", v.config);
}

void from_json(const nlohmann::json& j, BingoChooseCfg& v) {
  JsonFields::member(j, "id", v.id);
  JsonFields::member(j, "add_score", v.add_score);
  JsonFields::member(j, "skill_config", v.skill_config);
  JsonFields::member(j, "bingo_score", v.bingo_score);
}

void from_json(const nlohmann::json& j, BingoServerGameCfg& v) {
  JsonFields::member(j, "choose_config", v.choose_config);
  JsonFields::member(j, "all_configs", v.all_configs);
}

void from_json(const nlohmann::json& j, BingoRoomExtraInfo& v) {
  JsonFields::member(j, "type", v.type);
  JsonFields::member(j, "ball_time", v.ball_time);
  JsonFields::member(j, "game_time", v.game_time);
  JsonFields::member(j, "all_perfect", v.all_perfect);
}

}  // namespace bingo::round
