/*
 * Keeps the round's points in separate components: daubed numbers, numbers in bingos, bingo lines,
 * the factor's extra and the penalties. Add and Reduce change a component, start the score
 * animation when there is an amount to show, and then tell the manager through changed(). The time
 * bonus is computed on request from the manager's clock and is not stored here.
 */
#include "round/bingo_score_manager.h"

#include <algorithm>
#include <cmath>

#include "round/bingo_manager.h"

namespace bingo::round {

// Resets the factor directly rather than through SetScoreFactor, so the manager gets no change
// call from here.
void BingoScoreManager::InitGame() {
  arr_number_score.fill(0);
  arr_bingo_score.fill(0);
  number_score = number_bingo_score = bingo_score = factor_extra_score = 0;
  dec_score_number = dec_score_bingo = 0;
  score_factor = 1.0f;
  list_memory_numbers.clear();
}

// A negative age selects the skill points and has to be tested first, or it would pass as Perfect.
// The limits are exclusive: an age equal to BallTime_Perfect already scores as Fast.
int BingoScoreManager::CalcNumberActiveScore(float age) {
  if (age < 0) return BingoConst::Add_Number_Skill;
  if (age < BingoConst::BallTime_Perfect) return BingoConst::Add_Number_Perfect;
  if (age < BingoConst::BallTime_Fast) return BingoConst::Add_Number_Fast;
  return BingoConst::Add_Number_Normal;
}

int BingoScoreManager::CalcNumberActiveScoreSpeedUp(float age) {
  if (age < 0) return BingoConst::Add_Number_Skill;
  if (age < BingoConst::Speed_BallTime_Perfect) return BingoConst::Add_Number_Perfect;
  if (age < BingoConst::Speed_BallTime_Fast) return BingoConst::Add_Number_Fast;
  return BingoConst::Add_Number_Normal;
}

// What value means depends on type: an age for Add_NumberActive, a level cut to a whole number for
// Add_NumberBingo, and unused for Add_BingoActive. A rejected index returns before any total,
// animation or notification.
void BingoScoreManager::Add(ScoreType type, int index, float value) {
  BingoDataManger& data = manager_.GameData();
  int a = 0;
  switch (type) {
    case ScoreType::Add_NumberActive: {
      if (index == BingoConst::SpecialIndex || index < 0 || index >= BingoConst::GridCells) return;
      a = data.is_speed_mode ? CalcNumberActiveScoreSpeedUp(value) : CalcNumberActiveScore(value);
      arr_number_score[static_cast<std::size_t>(index)] += a;
      number_score += a;
      // Daubs made while numbers are being chosen count neither for nor against the speed-mode
      // tallies; otherwise skill or normal points end is_all_perfect.
      if (data.is_speed_mode && !manager_.Skills().IsChoosingNumbers()) {
        if (a == BingoConst::Add_Number_Perfect || a == BingoConst::Add_Number_Fast) {
          ++data.good_count;
        } else {
          data.is_all_perfect = false;
        }
      }
      break;
    }
    case ScoreType::Add_NumberBingo:
      if (index == BingoConst::SpecialIndex || index < 0 || index >= BingoConst::GridCells) return;
      a = CalcNumberBingoLv(static_cast<int>(value));
      arr_number_score[static_cast<std::size_t>(index)] += a;
      number_bingo_score += a;
      break;
    case ScoreType::Add_BingoActive:
      if (index < 0 || index >= BingoConst::BingoLineCount) return;
      a = data.GetServerParamsInt(ServerCfgType::Bingo_Score);
      arr_bingo_score[static_cast<std::size_t>(index)] += a;
      bingo_score += a;
      break;
    default:
      break;
  }
  // The extra goes to its own component, so the cell and line arrays keep base points. A factor of
  // 1.5 on 25 gives 12.5, so 12 extra and 37 shown.
  if (score_factor > 1.0f) {
    // In single precision, one operation at a time: 1.3 * 30 gives 8.999998, so 8.
    float product = (score_factor - 1.0f) * static_cast<float>(a);
    int extra = BingoConst::FloorToInt(product);
    factor_extra_score += extra;
    a += extra;
  }
  if (a > 0) manager_.Animation().PlayAnimaScoreChange(a);
  changed(true);
}

void BingoScoreManager::Reduce(ScoreType type) {
  int* component = nullptr;
  int p = 0;
  if (type == ScoreType::Dec_NumberFail) {
    component = &dec_score_number;
    p = BingoConst::Dec_Number_Fail;
  } else if (type == ScoreType::Dec_BingoFail) {
    component = &dec_score_bingo;
    p = BingoConst::Dec_Bingo_Fail;
  }
  if (component) {
    if (manager_.GameData().IsBotBGroup()) {
      // In this group a penalty cannot take the total below zero. With a total of 4 and p at -10,
      // the component drops by 4 and the animation shows -4; at a total of 0 nothing moves, yet
      // the manager is still notified.
      int t = TotalScore();
      if (t + p <= 0) {
        *component -= t;  // the total becomes exactly 0
        if (t > 0) manager_.Animation().PlayAnimaScoreChange(-t);
        changed(false);
        return;
      }
    }
    *component -= -p;
    manager_.Animation().PlayAnimaScoreChange(p);
  }
  changed(false);
}

void BingoScoreManager::changed(bool added) {
  manager_.OnScoreChanged(added);
}

// Affects later Add calls only; extra points already earned are not recalculated.
void BingoScoreManager::SetScoreFactor(float factor) {
  score_factor = factor;
  manager_.OnScoreFactorChanged();
}

int BingoScoreManager::TimerScore() const {
  float gameTimer = manager_.GameTimer();
  float elapsed = manager_.GameData().RoundLength() - gameTimer;
  // Both conditions must hold to lose the bonus: a round ended early still earns it if its total
  // is not 0.
  if (elapsed <= static_cast<float>(BingoConst::LeftGameTime_Timing) && TotalScore() == 0) return 0;
  return BingoConst::FloorToInt(gameTimer * static_cast<float>(BingoConst::LeftGameTime_Factor));
}

void BingoScoreManager::CacheMemoryNumbers(int number) {
  if (std::find(list_memory_numbers.begin(), list_memory_numbers.end(), number) ==
      list_memory_numbers.end()) {
    list_memory_numbers.push_back(number);
  }
}

bool BingoScoreManager::IsUsedMemoryNumber(int number) const {
  // With Logic_Memory_Number_out off, no number counts as used, though CacheMemoryNumbers keeps
  // collecting them.
  return BingoConst::Logic_Memory_Number_out &&
         std::find(list_memory_numbers.begin(), list_memory_numbers.end(), number) !=
             list_memory_numbers.end();
}

}  // namespace bingo::round
