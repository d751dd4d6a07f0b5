#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/sprite_store.h"

namespace bingo::ui {

// The pictures that the round screen's parts ask for by what they show: the ball of a number's
// letter column, a skill's icon at a level, a bingo level's icon. Names of the round screen's
// atlases; a missing picture gives null and the part keeps the one it has.
class BingoResManager {
 public:
  static constexpr std::array<const char*, 5> spr_bg_balls{"bingo_ball_b", "bingo_ball_i", "bingo_ball_n",
                                                           "bingo_ball_g", "bingo_ball_o"};
  static constexpr int kSkillTypes = 5;
  static constexpr int kSkillLevels = 3;

  explicit BingoResManager(const engine::ui::SpriteStore& sprites) : sprites_(sprites) {}

  // The ball picture of number's letter column (B to O); null outside 1 to 75.
  std::shared_ptr<const engine::ui::Sprite> GetBGBall(int number) const;
  // Entry (skillType - 1) x 3 + (level - 1) of the 15 skill icons; levels above 3 show level 3.
  std::shared_ptr<const engine::ui::Sprite> GetSkillIcon(int skillType, int level) const;
  // The badge of a card cell's bingo status (Bingo_lv1 to Bingo_lv4, statuses 3 to 6).
  std::shared_ptr<const engine::ui::Sprite> GetBingoIcon(int bingoLv) const;
  // The names behind the three (for the tables of the tests and the art).
  static std::string SkillIconName(int skillType, int level);
  static std::string BingoIconName(int bingoLv);

 private:
  const engine::ui::SpriteStore& sprites_;
};

}  // namespace bingo::ui
