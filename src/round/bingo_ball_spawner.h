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
  // Every frame; only in play (the countdown and the ages stand still otherwise).
  void UpdateSpawn(BingoGameStatus gameStatus, float gameTime) {
    if (gameStatus != BingoGameStatus::Playing) return;
    const float dt = frameTime();
    spawn_cd_fillAmount -= dt / spawn_cd_time_;
    if (spawn_cd_fillAmount <= 0) countdownDone(gameTime);
    growAges(dt);
    if (hasView()) showCountdown();
  }
  [[gnu::noinline]] void SpawnBall();
  // A frame of play in which no ball is due: the countdown after it (above 0 when none is due).
  float CountdownAfter(float dt) const { return spawn_cd_fillAmount - dt / spawn_cd_time_; }
  // That frame's work, as UpdateSpawn does it when no ball is due and nothing is shown.
  void RunQuietFrame(float countdown, float dt) {
    spawn_cd_fillAmount = countdown;
    growAges(dt);
  }
  // Whether frames of dt can be run in bulk: the ages are the shared table of dt.
  bool CanRunQuietFramesInBulk(float dt) const { return uniform_ && dt == uniform_dt_; }
  // The work of that many such frames at once; countdown is where the last one left it.
  void RunQuietFramesInBulk(int frames, float countdown, float dt) {
    spawn_cd_fillAmount = countdown;
    playing_frames_ += frames;
    while (static_cast<std::size_t>(playing_frames_) >= uniform_ages_.size())
      uniform_ages_.push_back(uniform_ages_.back() + dt);
  }
  // Seconds since the number's ball was called; -1 when it was not (or is no ball number).
  float GetNumberAge(int number) const {
    if (number < 1 || number > BingoConst::MaxNumber) return -1.0f;
    int slot = age_slot_[static_cast<std::size_t>(number)];
    if (slot < 0) return -1.0f;
    if (!uniform_) return called_ages_[static_cast<std::size_t>(slot)];
    return uniform_ages_[static_cast<std::size_t>(playing_frames_ -
                                                  called_at_[static_cast<std::size_t>(slot)])];
  }

  float SpawnCDFactor() const { return spawn_cd_factor; }
  void SetSpawnCDFactor(float factor);
  float SpawnCDTime() const { return spawn_cd_time_; }
  float ActiveBallFillAmount() const { return spawn_cd_fillAmount; }
  int CurrentBall() const { return current_ball_; }
  int CreatedBallsCount() const { return created_balls_count; }
  const std::vector<int>& CacheBalls() const { return cache_balls_; }

  // The called-numbers panel.
  void OpenAndClose();
  void CloseUI();
  bool CalledNumbersOpen() const { return panel_open_; }

 private:
  float frameTime() const;
  bool hasView() const;
  [[gnu::noinline]] void countdownDone(float gameTime);
  [[gnu::noinline]] void showCountdown();
  int GetNextActiveNumber();
  void AddCacheBall(int number);
  void RefreshMask();

  BingoManager& manager_;
  std::array<int, BingoConst::MaxNumber> arr_spawn_number{};
  [[gnu::noinline]] void stopUniformAges();
  [[gnu::always_inline]] void growAges(float dt) {
    if (uniform_ && dt != uniform_dt_) {
      if (playing_frames_ > 0) {
        stopUniformAges();
      } else {
        uniform_dt_ = dt;  // the sums of another frame time
        uniform_ages_.assign(1, 0.0f);
      }
    }
    if (uniform_) {
      ++playing_frames_;
      if (static_cast<std::size_t>(playing_frames_) >= uniform_ages_.size())
        uniform_ages_.push_back(uniform_ages_.back() + dt);
    } else {
      for (int i = 0; i < called_count_; ++i) called_ages_[static_cast<std::size_t>(i)] += dt;
      ++playing_frames_;
    }
  }

  // Every called ball's age grows by the same frame time each playing frame. While that frame
  // time has never changed (fixed-step rounds, the verifier), the age of a ball called k frames
  // ago is the same k-fold sum for every ball: one table entry a frame instead of one addition
  // per ball. The table depends on the frame time only, so later rounds at the same frame time
  // reuse it. A changed frame time turns the ages into plain per-ball sums from then on.
  std::array<std::int8_t, BingoConst::MaxNumber + 1> age_slot_{};
  std::array<float, BingoConst::MaxNumber> called_ages_{};
  std::array<int, BingoConst::MaxNumber> called_at_{};
  std::vector<float> uniform_ages_;
  int called_count_ = 0;
  int playing_frames_ = 0;
  float uniform_dt_ = 0.0f;
  bool uniform_ = true;
  float spawn_cd_fillAmount = 0.0f;
  int created_balls_count = 0;
  float spawn_cd_factor = 1.0f;
  float spawn_cd_time_ = BingoConst::SpawnCDTime;  // ball time / factor, kept as it changes
  int current_ball_ = 0;
  std::vector<int> cache_balls_;
  bool panel_open_ = false;
};

}  // namespace bingo::round
