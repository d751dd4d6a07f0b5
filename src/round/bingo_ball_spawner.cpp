/*
 * Calls the balls and tracks how long ago each one came. The countdown in UpdateSpawn leads to
 * countdownDone and SpawnBall, which takes the next number, starts its age and only then informs
 * the skills and the event subscribers. Ages come from one shared table while the frame time stays
 * the same, and from per-ball sums once it changes. InitGame needs the game data in place, as it
 * reads the ball time and the order from it.
 */
#include "round/bingo_ball_spawner.h"

#include "foundation/sound_res_name.h"
#include "round/bingo_manager.h"

namespace bingo::round {

BingoBallSpawner::BingoBallSpawner(BingoManager& manager) : manager_(manager) {
  for (int i = 0; i < BingoConst::MaxNumber; ++i) arr_spawn_number[static_cast<std::size_t>(i)] = i + 1;
  age_slot_.fill(-1);
}

void BingoBallSpawner::InitGame() {
  age_slot_.fill(-1);
  called_count_ = 0;
  playing_frames_ = 0;
  uniform_ = true;
  // The table outlives the round; its entry 0 is the age of a ball called on the current frame.
  if (uniform_ages_.empty()) {
    uniform_ages_.assign(1, 0.0f);
    uniform_ages_.reserve(4096);
  }
  // An empty countdown makes the first ball due on the first frame of play.
  spawn_cd_fillAmount = 0.0f;
  created_balls_count = 0;
  SetSpawnCDFactor(1.0f);
  const auto& order = manager_.GameData().SpawnBallNumbers();
  for (int i = 0; i < BingoConst::MaxNumber; ++i) {
    arr_spawn_number[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)];
  }
  current_ball_ = 0;
  cache_balls_.clear();
  if (BingoRoundView* view = manager_.View()) view->ResetBalls();
}

void BingoBallSpawner::SetSpawnCDFactor(float factor) {
  spawn_cd_factor = factor;
  // The countdown is a fraction, so a new factor rescales what is left: half of 4 s is 2 s, and
  // doubling the factor makes it 1 s.
  spawn_cd_time_ = manager_.GameData().BallTime() / spawn_cd_factor;
}

// A ball is due: call it while the clock runs; after that no new ball comes.
void BingoBallSpawner::countdownDone(float gameTime) {
  if (gameTime > 0) {
    // Restarts at exactly 1; an overshoot below 0 is dropped, not carried into the next interval.
    spawn_cd_fillAmount = 1.0f;
    SpawnBall();
  } else {
    spawn_cd_fillAmount = 0.0f;
  }
}

void BingoBallSpawner::showCountdown() {
  manager_.View()->ShowBallCountdown(spawn_cd_fillAmount);
}

// Must run before the frame with the new time is counted. With 100 frames played, a ball called at
// frame 70 takes entry 30.
void BingoBallSpawner::stopUniformAges() {
  for (int i = 0; i < called_count_; ++i) {
    called_ages_[static_cast<std::size_t>(i)] =
        uniform_ages_[static_cast<std::size_t>(playing_frames_ - called_at_[static_cast<std::size_t>(i)])];
  }
  uniform_ = false;
}

void BingoBallSpawner::SpawnBall() {
  const int previous = current_ball_;
  const int number = GetNextActiveNumber();
  if (number < 1) return;  // the round has ended as ball-over
  current_ball_ = number;
  BingoRoundView* view = manager_.View();
  if (view) {
    manager_.Animation().PlaySpawnBall(number);
    view->ShowCurrentBall(number);
    manager_.PlaySound(foundation::SoundResName::BallVoice(number));
  }
  if (previous != 0) AddCacheBall(previous);
  std::int8_t& slot = age_slot_[static_cast<std::size_t>(number)];
  // A number called again keeps its slot and restarts at age 0, so the slots cannot outgrow the
  // arrays.
  if (slot < 0) slot = static_cast<std::int8_t>(called_count_++);
  called_ages_[static_cast<std::size_t>(slot)] = 0.0f;
  called_at_[static_cast<std::size_t>(slot)] = playing_frames_;
  manager_.Skills().AddEnergy(AddEnergyType::BallSpawn, 0);
  manager_.Animation().LightLetterColumn(BingoConst::LetterColumn(number));
  RefreshMask();
  manager_.ActionEvents().ActiveEvent(BingoActionEvent::GameAction_SpawBall, {number});
  manager_.Grid().ShowLeakAnimation();
}

int BingoBallSpawner::GetNextActiveNumber() {
  for (int i = created_balls_count; i < BingoConst::MaxNumber; ++i) {
    int n = arr_spawn_number[static_cast<std::size_t>(i)];
    if (manager_.Score().IsUsedMemoryNumber(n) ||
        (manager_.Scripts().IsIgnoreUsedNumber() && manager_.Grid().GridNumberIsCompleted(n))) {
      continue;
    }
    // Counts positions in the order, not balls: starting at 3, skipping positions 3 and 4 and
    // taking 5 leaves 6.
    created_balls_count = i + 1;
    if (n != 0) return n;
    break;  // a 0 in the order ends the calling here
  }
  manager_.SetMainStatus(BingoGameStatus::End);
  manager_.GameData().SetAchieveCloseType(GameEndType::BallOver);
  return 0;
}

void BingoBallSpawner::AddCacheBall(int number) {
  if (static_cast<int>(cache_balls_.size()) + 1 > BingoConst::MaxCacheBallsCount)
    cache_balls_.erase(cache_balls_.begin());
  cache_balls_.push_back(number);
  if (BingoRoundView* view = manager_.View()) view->AddCacheBall(number);
}

void BingoBallSpawner::OpenAndClose() {
  panel_open_ = !panel_open_;
  RefreshMask();
  // RefreshMask does nothing for a closed panel, so hiding it needs its own call.
  if (!panel_open_) {
    if (BingoRoundView* view = manager_.View()) view->ShowCalledNumbers(false, {});
  }
}

void BingoBallSpawner::CloseUI() {
  panel_open_ = false;
  if (BingoRoundView* view = manager_.View()) view->ShowCalledNumbers(false, {});
}

void BingoBallSpawner::RefreshMask() {
  if (!panel_open_) return;
  BingoRoundView* view = manager_.View();
  if (!view) return;
  std::array<bool, BingoConst::MaxNumber> called{};
  // An age of 0 or more means called; number 1 sits at index 0.
  for (int n = 1; n <= BingoConst::MaxNumber; ++n)
    called[static_cast<std::size_t>(n - 1)] = GetNumberAge(n) >= 0;
  view->ShowCalledNumbers(true, called);
}

}  // namespace bingo::round
