/*
 * Loads the skill table from its JSON file and answers level queries by scanning it. LoadData
 * drops the old table first, so after a failed load the queries return null. The pointers handed
 * out lead into the held table and must not be kept across another LoadData.
 */
#include "round/bingo_config_manager.h"

#include <fstream>
#include <sstream>

#include "foundation/game_tool.h"
#include "foundation/json_fields.h"
#include "round/bingo_const.h"
#include "round/round_ports.h"

namespace bingo::round {

void from_json(const nlohmann::json& j, BingoSkillCfg& v) {
  foundation::JsonFields::member(j, "skills", v.skills);
}

bool BingoConfigManager::LoadData(const std::filesystem::path& contentDir, RoundLog* log) {
  skillCfg.reset();
  std::ifstream in(contentDir / BingoConst::JsonPath / "SkillCfg.json", std::ios::binary);
  if (!in) {
    if (log) log->Always(">>>>>【Game】SkillCfg 资源读取失败！");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto table = foundation::GameTool::JsonToObject<BingoSkillCfg>(text.str());
  if (!table.value) {
    if (log) log->Always(">>>>>【Game】json转model失败: " + text.str());
    return false;
  }
  skillCfg = std::move(table.value);
  return true;
}

const BingoSkillCfgItem* BingoConfigManager::GetSkillCfg_CurrentLevel(int type, int energy) const {
  if (!skillCfg) return nullptr;
  const BingoSkillCfgItem* best = nullptr;
  for (const auto& item : skillCfg->skills) {
    if (item.type != type || item.energy > energy) continue;
    // The level decides here, not the energy: a level 3 item at 10 energy beats a level 2 item at
    // 20.
    if (!best || item.level >= best->level) best = &item;
  }
  return best;
}

const BingoSkillCfgItem* BingoConfigManager::GetSkillCfg_NextLevel(int type, int energy) const {
  if (!skillCfg) return nullptr;
  const BingoSkillCfgItem* best = nullptr;
  for (const auto& item : skillCfg->skills) {
    // An item that needs exactly the given energy counts as reached, so it belongs to the
    // current-level query and not to this one.
    if (item.type != type || item.energy <= energy) continue;
    if (!best || item.energy <= best->energy) best = &item;
  }
  return best;
}

}  // namespace bingo::round
