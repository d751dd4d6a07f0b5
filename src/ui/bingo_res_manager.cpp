/*
 * Turns a ball number, a skill or a bingo status into an atlas name and looks it up in the sprite
 * store, giving null for input out of range.
 */
#include "ui/bingo_res_manager.h"

#include "round/bingo_const.h"

namespace bingo::ui {

std::shared_ptr<const engine::ui::Sprite> BingoResManager::GetBGBall(int number) const {
  if (number < 1 || number > round::BingoConst::MaxNumber) return nullptr;
  // The check above keeps out numbers that have no letter column.
  return sprites_.find(spr_bg_balls[static_cast<std::size_t>(round::BingoConst::LetterColumn(number))]);
}

std::string BingoResManager::SkillIconName(int skillType, int level) {
  if (skillType < 1 || skillType > kSkillTypes || level < 1) return {};
  // Type 2 at level 7 gives "bingo_skill_2_3".
  return "bingo_skill_" + std::to_string(skillType) + "_" +
         std::to_string(level < kSkillLevels ? level : kSkillLevels);
}

std::string BingoResManager::BingoIconName(int bingoLv) {
  const int first = static_cast<int>(round::BingoNumberStatus::Bingo_lv1);
  if (bingoLv < first || bingoLv > first + 3) return {};
  // Status 4 with Bingo_lv1 at 3 gives "bingo_lv2", since 4 - 3 + 1 is 2.
  return "bingo_lv" + std::to_string(bingoLv - first + 1);
}

std::shared_ptr<const engine::ui::Sprite> BingoResManager::GetSkillIcon(int skillType, int level) const {
  const std::string name = SkillIconName(skillType, level);
  return name.empty() ? nullptr : sprites_.find(name);
}

std::shared_ptr<const engine::ui::Sprite> BingoResManager::GetBingoIcon(int bingoLv) const {
  const std::string name = BingoIconName(bingoLv);
  return name.empty() ? nullptr : sprites_.find(name);
}

}  // namespace bingo::ui
