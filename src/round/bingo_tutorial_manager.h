#pragma once

#include <array>
#include <functional>
#include <vector>

#include "round/bingo_const.h"

namespace bingo::round {

class BingoManager;

enum class TutorialStep : int {
  Step_Light_Grid = 0,
  Step_Light_Ball = 1,
  Step_Force_Number = 2,
  Step_Force_Skill_1_Use = 3,
  Step_Force_Memory_Select = 4,
  Step_Force_Memory_Number = 5,
  Step_Force_Skill_2_Use = 6,
  Step_Force_Custom_Number = 7,
  Step_Force_Bingo = 8,
};

// The tutorial round: a fixed card walked through in steps, each a panel that the player taps to
// go on while the engine performs the step's action (call a ball, daub, pick a memory number, use
// a skill, claim a bingo). It writes no action log.
class BingoTutorialManager {
 public:
  static constexpr int kSteps = 9;
  static constexpr float kReadyDelay = 0.5f;
  // The tutorial card by cell index; cells whose status is 1 start daubed.
  static constexpr std::array<int, 25> kGridNumbers{1,  7,  15, 11, 6,  22, 17, 29, 18, 24, 45, 32, 31,
                                                    35, 33, 49, 55, 53, 50, 60, 75, 63, 65, 73, 70};
  static constexpr std::array<int, 25> kGridStatus{0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1,
                                                   0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};

  explicit BingoTutorialManager(BingoManager& manager) : manager_(manager) {}

  int spawner_number = 17;
  std::array<int, 2> arr_init_skill_type{3, 2};
  std::array<int, 2> arr_reset_skill_type{1, 4};
  std::vector<int> arr_memory_numbers{63, 60, 0, 0, 0, 0};
  int step_count = kSteps;  // the number of step panels on the screen

  // The tutorial's own set-up: step 0, the panel shown, every step panel hidden.
  void InitTutorial();
  // Every normal round and replay set-up: the tutorial panel hidden.
  void InitGame();
  void UpdateTutorial(float dt);
  void ShowStep();
  // A tap on the step panel (only while the tutorial waits for it).
  void OnClickNextStep();
  // A tap on the skip button: ends the tutorial and calls the completion once.
  void SkipGuide();
  void EndTutorial();
  float DoStepLogic();
  bool HasNextStep() const { return current_step < step_count; }
  int GetGuideStep() const;
  void OnCompleted(std::function<void()> callback) { completed_callback_ = std::move(callback); }
  void ReadyToPlay() { play_delay_timer = kReadyDelay; }

  int CurrentStep() const { return current_step; }
  float PlayDelayTimer() const { return play_delay_timer; }
  void SetPlayDelayTimer(float seconds) { play_delay_timer = seconds; }
  bool Completed() const { return completed_; }

 private:
  void complete();

  BingoManager& manager_;
  int current_step = 0;
  float play_delay_timer = 0.0f;
  bool panel_shown_ = false;
  bool completed_ = false;
  std::function<void()> completed_callback_;
};

}  // namespace bingo::round
