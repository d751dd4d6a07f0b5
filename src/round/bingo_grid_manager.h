#pragma once

#include <array>
#include <string>
#include <vector>

#include "round/bingo_const.h"

namespace bingo::round {

class BingoManager;

// One cell of the card.
struct BingoNumberItem {
  int grid_index = 0;
  int currentNumber = 0;
  BingoNumberStatus mainStatus = BingoNumberStatus::Init;
  int currentSequence = -1;  // the pending delayed hit animation, -1 for none
  float min_delay_time = 0.0f;

  bool IsCompleted() const { return mainStatus != BingoNumberStatus::Init; }
};

// The 5 x 5 card: daub validity, bingo lines, claims, full house, missed numbers.
class BingoGridManager {
 public:
  explicit BingoGridManager(BingoManager& manager);

  void InitGame();
  // A tap on a cell (0..24). False when the tap was not taken (a daubed cell, an index off the card).
  bool OnClickNumberCallBack(int cellIndex);
  // Daubs the cell holding number as if validly tapped (the tutorial's use).
  void ActiveNumber(int number);
  // The tutorial card's cells that start daubed (status 1), after InitGame.
  void SetTutorialStatus(const std::array<int, BingoConst::GridCells>& status);
  void DoBingo();
  void AutoBingoAtEnd();
  bool HasBingo() const;

  // The missed cells (open, ball older than 4 s): for every player the count; the cells only for
  // players in the leak group.
  bool GetLeakBallItems(std::vector<int>& cells);
  int GetLeakBallItemsCount() const;
  void ShowLeakAnimation();

  void GetAllUnactiveNumbers(std::vector<int>& list) const;
  int GetUnactiveNumberAmount() const;
  int GetGridNumberStatus(int index) const;
  bool GridNumberIsCompleted(int number) const;
  static bool IsSpecialIndex(int index) { return index == BingoConst::SpecialIndex; }
  // The first open cell holding number, else the first cell holding it; -1 when none does.
  int CellOfNumber(int number) const;
  const std::array<BingoNumberItem, BingoConst::GridCells>& Cells() const { return arr_number_items; }
  const std::array<int, BingoConst::BingoLineCount>& BingoResults() const { return arr_bingo_result; }

  // Hit animations count unscaled time; pending ones from an earlier round are dropped at set-up.
  void UpdateHitAnimations(float unscaledDt);
  std::size_t PendingHitAnimations() const;

 private:
  struct PendingHit {
    int cell;
    std::string clip;
    float remaining;
    bool live;
  };

  void SwitchStatus(BingoNumberItem& item, BingoNumberStatus status);
  void MemoryActiveNumber(BingoNumberItem& item);
  void daub(BingoNumberItem& item, BingoNumberStatus status, float age);
  void CheckBingo(const BingoNumberItem& item);
  int claimCompletedLines();
  bool fullCard() const;
  void ActiveBingo(BingoNumberItem& item, float delayTime);
  void scheduleHit(BingoNumberItem& item, const char* clip, float delayTime);

  BingoManager& manager_;
  std::array<BingoNumberItem, BingoConst::GridCells> arr_number_items{};
  std::array<int, BingoConst::BingoLineCount> arr_bingo_result{};
  std::vector<PendingHit> pending_hits_;
};

}  // namespace bingo::round
