/*
 * Keeps a round's score as separate running components and adds them up on request, so there is no
 * stored total to keep in step. Add and Reduce take a ScoreType naming the event, and the getters
 * read the parts back. TimerScore is reported apart and is not included in TotalScore. The object
 * holds a reference to its BingoManager, which must outlive it.
 */
#pragma once

#include <array>
#include <vector>

#include "round/bingo_const.h"

namespace bingo::round {

class BingoManager;

enum class ScoreType : int {
  Add_NumberActive = 0,
  Add_NumberBingo = 1,
  Add_BingoActive = 2,
  Dec_NumberFail = 3,
  Dec_BingoFail = 4,
};

// A round's score in its components, the multiplier of the score skill, the time bonus, and the
// numbers daubed through the memory skill.
class BingoScoreManager {
 public:
  explicit BingoScoreManager(BingoManager& manager) : manager_(manager) {}

  void InitGame();
  // Add_NumberActive: (cell, age); Add_NumberBingo: (cell, level); Add_BingoActive: (line).
  void Add(ScoreType type, int index, float value = 0.0f);
  void Reduce(ScoreType type);

  static int CalcNumberActiveScore(float age);
  static int CalcNumberActiveScoreSpeedUp(float age);
  // The level is ignored: each call gives the same constant.
  static int CalcNumberBingoLv(int /*level*/) { return BingoConst::Add_Bingo_Number; }

  void CacheMemoryNumbers(int number);
  bool IsUsedMemoryNumber(int number) const;

  // Both dec parts are added, not subtracted, so a deduction lowers the total only when it is held
  // as a negative number.
  int TotalScore() const {
    return number_score + number_bingo_score + bingo_score + dec_score_bingo + dec_score_number +
           factor_extra_score;
  }
  int NumberScore() const { return number_score; }
  int NumberBingoScore() const { return number_bingo_score; }
  int BingoScore() const { return bingo_score; }
  int ExtraScore() const { return factor_extra_score; }
  int DecScore() const { return dec_score_number + dec_score_bingo; }
  int TimerScore() const;
  float ScoreFactor() const { return score_factor; }
  void SetScoreFactor(float factor);

 private:
  void changed(bool added);

  BingoManager& manager_;
  std::array<int, BingoConst::MaxNumber> arr_number_score{};
  std::array<int, BingoConst::BingoLineCount> arr_bingo_score{};
  int number_score = 0;
  int number_bingo_score = 0;
  int bingo_score = 0;
  int factor_extra_score = 0;
  int dec_score_number = 0;
  int dec_score_bingo = 0;
  // 1 is neutral; AddScoreFactor sets its own value and puts 1 back when its effect ends.
  float score_factor = 1.0f;
  std::vector<int> list_memory_numbers;
};

}  // namespace bingo::round
