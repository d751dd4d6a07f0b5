/*
 * Translates round events into a cue name and one float for the bound view. The methods go through
 * the shared null test in cue(), apart from the clock update, which makes the same test itself. No
 * state is kept besides the view pointer, so each call stands alone.
 */
#pragma once

#include <string_view>

#include "round/round_view.h"

namespace bingo::round {

// The round's animation director: turns round events into looks on the screen. Without a
// screen it does nothing.
class BingoAnimationManager {
 public:
  // The view is not owned: it must outlive its use here, or be replaced with null first, which
  // silences all cues.
  void SetView(BingoRoundView* view) { view_ = view; }

  void InitGame() { cue("init", 0); }
  void ReturnToCommonLook() { cue("common_look", 0); }
  void PlayStartAnim() { cue("start", 0); }
  void UpdateAnimation(float gameTimer) {
    if (view_) view_->PlayCue("clock", gameTimer);
  }
  void PlayTimingEvaluation(float age) { cue("timing", age); }
  void PlayBingoCount(int lines) {
    // A count of zero or less sends nothing, while 2 sends 2.0.
    if (lines > 0) cue("bingo_count", static_cast<float>(lines));
  }
  void PlayFullHouse() { cue("full_house", 0); }
  void PlayTimesUp() { cue("times_up", 0); }
  void PlayBingoButtonTap(bool success) { cue("bingo_button", success ? 1.0f : 0.0f); }
  void LightLetterColumn(int column) { cue("letter_column", static_cast<float>(column)); }
  void PlaySpawnBall(int number) { cue("spawn_ball", static_cast<float>(number)); }
  // The sign is kept, so a loss of 50 arrives as -50.0.
  void PlayAnimaScoreChange(int delta) { cue("score_change", static_cast<float>(delta)); }
  void ShowScoreBuff(int level) { cue("score_buff", static_cast<float>(level)); }
  void StopScoreBuff() { cue("score_buff_end", 0); }
  void ShowSpeedBuff(int level) { cue("speed_buff", static_cast<float>(level)); }
  void StopSpeedBuff() { cue("speed_buff_end", 0); }
  void SetScoreBuffBar(float fill) { cue("score_buff_bar", fill); }
  void SetSpeedBuffBar(float fill) { cue("speed_buff_bar", fill); }
  void PlayAddTime(int seconds) { cue("add_time", static_cast<float>(seconds)); }
  void PlayCardAppear() { cue("card_appear", 0); }
  void PlayCardDisappear() { cue("card_disappear", 0); }

 private:
  void cue(std::string_view name, float value) {
    if (view_) view_->PlayCue(name, value);
  }
  BingoRoundView* view_ = nullptr;
};

}  // namespace bingo::round
