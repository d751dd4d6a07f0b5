#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "round/bingo_server_game_cfg.h"

namespace bingo::round {

class RoundLog;

struct BingoSkillCfg {
  std::vector<BingoSkillCfgItem> skills;
};
void from_json(const nlohmann::json& j, BingoSkillCfg& v);

// The local skill table shipped with the app ("Json/SkillCfg" under the content folder). It is
// loaded and offered; the round itself reads the server's table.
class BingoConfigManager {
 public:
  // False, with a log line, when the resource is missing or does not parse; no table is kept then.
  bool LoadData(const std::filesystem::path& contentDir, RoundLog* log);

  const std::vector<BingoSkillCfgItem>* Skills() const { return skillCfg ? &skillCfg->skills : nullptr; }
  // Among the items of the type with energy at most the given, the highest level (the later on a tie).
  const BingoSkillCfgItem* GetSkillCfg_CurrentLevel(int type, int energy) const;
  // Among the items of the type with energy above the given, the lowest energy (the later on a tie).
  const BingoSkillCfgItem* GetSkillCfg_NextLevel(int type, int energy) const;

 private:
  std::optional<BingoSkillCfg> skillCfg;
};

}  // namespace bingo::round
