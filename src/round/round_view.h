#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "round/bingo_const.h"

namespace bingo::round {

// What a skill slot shows.
struct SkillSlotLook {
  int type = 0;
  int level = 0;      // level reached, 0 before level 1
  float fill = 0.0f;  // progress to the next level
  bool usable = false;
};

// The round screen, as the round engine drives it: one way, the engine never reads it back.
// Every call has an empty default so that a screen implements what it shows; headless runs
// attach no view at all and the engine then skips the work of feeding one.
class BingoRoundView {
 public:
  virtual ~BingoRoundView() = default;

  // Round screen.
  virtual void ShowRoundScreen(bool /*shown*/) {}
  virtual void ShowBeginPanel(bool /*shown*/) {}
  virtual void ShowGameTimer(std::string_view /*text*/) {}
  virtual void ShowScore(int /*total*/) {}
  virtual void ShowScoreFactor(bool /*shown*/) {}
  virtual void ShowHowToPlayButton(bool /*shown*/) {}
  virtual void ApplyRoundLook(bool /*speed*/) {}
  virtual void SetMultiTouch(bool /*on*/) {}
  // The times-up dialog; its confirm button calls BingoManager::ConfirmTimesUp.
  virtual void OpenTimesUpDialog(std::string_view /*titleKey*/, std::string_view /*descriptionKey*/) {}
  virtual void PlaySound(std::string_view /*name*/) {}
  virtual void Vibrate() {}

  // Card.
  virtual void ShowCell(int /*index*/, int /*number*/, BingoNumberStatus /*status*/) {}
  virtual void PlayCellPenalty(int /*index*/) {}
  virtual void PlayCellHit(int /*index*/, std::string_view /*clip*/) {}
  virtual void PulseCell(int /*index*/) {}

  // Balls: the current ball with its countdown bar (both shown from the first ball on), a ball
  // joining the strip of previous balls, the reset of both at a round's set-up (no current ball,
  // no bar, an empty strip) and the called-numbers panel (called[n - 1] for ball n).
  virtual void ShowCurrentBall(int /*number*/) {}
  virtual void ShowBallCountdown(float /*fill*/) {}
  virtual void AddCacheBall(int /*number*/) {}
  virtual void ResetBalls() {}
  virtual void ShowCalledNumbers(bool /*open*/, const std::array<bool, BingoConst::MaxNumber>& /*called*/) {}

  // Skills.
  virtual void ShowSkillSlot(int /*slot*/, const SkillSlotLook& /*look*/) {}
  virtual void ShowCustomSelect(bool /*open*/, int /*selected*/, int /*max*/, float /*fill*/,
                                int /*seconds*/) {}
  // state 1 picking, 2 daubing, 3 closed; offered: the numbers on the buttons (0: no button);
  // toPick: the picks still to make.
  virtual void ShowMemorySelect(int /*state*/, const std::vector<int>& /*offered*/,
                                const std::vector<int>& /*picked*/, int /*toPick*/, float /*fill*/,
                                int /*seconds*/) {}

  // The tutorial: its panel, each step's panel, and the score label's text in place of a score.
  virtual void ShowTutorialPanel(bool /*shown*/) {}
  virtual void ShowTutorialStep(int /*step*/, bool /*shown*/) {}
  virtual void ShowScoreLabel(std::string_view /*text*/) {}
  // The in-round guides: the skill guide for a skill type at a level (factor for its text), and
  // the missed-number guide pointing at a cell; seconds until they close by themselves.
  virtual void ShowSkillGuide(bool /*open*/, int /*type*/, int /*level*/, float /*factor*/, int /*seconds*/) {
  }
  virtual void ShowLeakGuide(bool /*open*/, int /*cell*/, int /*seconds*/) {}

  // The animation director's cues (buff looks, timing evaluations, bingo counts, floating
  // score texts, ...), by name with one value.
  virtual void PlayCue(std::string_view /*cue*/, float /*value*/) {}
};

}  // namespace bingo::round
