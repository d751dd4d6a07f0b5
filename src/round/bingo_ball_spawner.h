#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "round/bingo_const.h"

namespace bingo::round {

class BingoManager;

// Calls the balls in the server's order on the round's cadence, keeps every number's age, and
// holds the current ball, the strip of previous balls and the called-numbers panel for the screen.
class BingoBallSpawner {
 public:
  explicit BingoBallSpawner(BingoManager& manager);

  void InitGame();
  void UpdateSpawn(BingoGameStatus gameStatus, float gameTime);
  void SpawnBall();
  // Seconds since the number's ball was called; -1 when it was not (or is no ball number).
  float GetNumberAge(int number) const {
    if (number < 1 || number > BingoConst::MaxNumber) return -1.0f;
    int slot = age_slot_[static_cast<std::size_t>(number)];
    return slot < 0 ? -1.0f : called_ages_[static_cast<std::size_t>(slot)];
  }

  float SpawnCDFactor() const { return spawn_cd_factor; }
  void SetSpawnCDFactor(float factor) { spawn_cd_factor = factor; }
  float SpawnCDTime() const;
  float ActiveBallFillAmount() const { return spawn_cd_fillAmount; }
  int CurrentBall() const { return current_ball_; }
  int CreatedBallsCount() const { return created_balls_count; }
  const std::vector<int>& CacheBalls() const { return cache_balls_; }

  // The called-numbers panel.
  void OpenAndClose();
  void CloseUI();
  bool CalledNumbersOpen() const { return panel_open_; }

 private:
  int GetNextActiveNumber();
  void AddCacheBall(int number);
  void RefreshMask();

  BingoManager& manager_;
  std::array<int, BingoConst::MaxNumber> arr_spawn_number{};
  // Ages live in call order so that the per-frame growth is one tight loop over the called balls.
  std::array<std::int8_t, BingoConst::MaxNumber + 1> age_slot_{};
  std::array<float, BingoConst::MaxNumber> called_ages_{};
  int called_count_ = 0;
  float spawn_cd_fillAmount = 0.0f;
  int created_balls_count = 0;
  float spawn_cd_factor = 1.0f;
  int current_ball_ = 0;
  std::vector<int> cache_balls_;
  bool panel_open_ = false;
};

}  // namespace bingo::round
