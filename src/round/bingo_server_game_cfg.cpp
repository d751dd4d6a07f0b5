#include "round/bingo_server_game_cfg.h"

namespace bingo::round {

void BingoSkillCfgItem::SyncData(int typeValue, int index) {
  type = typeValue;
  level = index + 1;
  energy = upgrade;
  factor = effect;
  duration = time;
  use_time = pause;
}

const BingoSkillCfgItem* ServerSkillCfg::GetSkillCurrentLevel(int energyValue) const {
  const BingoSkillCfgItem* best = nullptr;
  for (const auto& item : config) {
    if (item.upgrade < 0 || item.upgrade > energyValue) continue;
    if (!best || item.upgrade >= best->upgrade) best = &item;
  }
  return best;
}

const BingoSkillCfgItem* ServerSkillCfg::GetSkillNextLevel(int energyValue) const {
  const BingoSkillCfgItem* best = nullptr;
  for (const auto& item : config) {
    if (item.upgrade <= energyValue) continue;
    if (!best || item.upgrade <= best->upgrade) best = &item;
  }
  return best;
}

const ServerSkillCfg* BingoChooseCfg::GetSkillByType(int type) const {
  for (const auto& s : skill_config) {
    if (s.type == type) return &s;
  }
  return nullptr;
}

void BingoServerGameCfg::SyncData() {
  for (auto& skill : choose_config.skill_config) {
    for (std::size_t j = 0; j < skill.config.size(); ++j)
      skill.config[j].SyncData(skill.type, static_cast<int>(j));
  }
}

}  // namespace bingo::round
