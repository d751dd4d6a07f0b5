/*
 * Runs the tutorial as a loop between two round statuses. In Tutorial_Play a delay runs down, then
 * the current step's panel appears and the status becomes Tutorial_Wait; a tap there performs the
 * step's action, moves to the next step and returns to Tutorial_Play. When no step is left, or on
 * a skip, the panel closes and the completion callback runs.
 */
#include "round/bingo_tutorial_manager.h"

#include "round/bingo_manager.h"

namespace bingo::round {

// Leaves the round status alone: UpdateTutorial does nothing until the status is Tutorial_Play.
void BingoTutorialManager::InitTutorial() {
  current_step = 0;
  completed_ = false;
  ReadyToPlay();
  panel_shown_ = true;
  if (BingoRoundView* view = manager_.View()) {
    view->ShowTutorialPanel(true);
    for (int i = 0; i < step_count; ++i) view->ShowTutorialStep(i, false);
  }
}

void BingoTutorialManager::InitGame() {
  panel_shown_ = false;
  if (BingoRoundView* view = manager_.View()) view->ShowTutorialPanel(false);
}

void BingoTutorialManager::UpdateTutorial(float dt) {
  if (completed_ || manager_.MainStatus() != BingoGameStatus::Tutorial_Play) return;
  play_delay_timer -= dt;
  if (play_delay_timer > 0.0f) return;
  // Leaving Tutorial_Play first makes later updates return early, so the panel is shown once for
  // each step.
  manager_.SetStatusDirect(BingoGameStatus::Tutorial_Wait);
  if (HasNextStep()) {
    ShowStep();
  } else {
    EndTutorial();
    complete();
  }
}

void BingoTutorialManager::ShowStep() {
  if (BingoRoundView* view = manager_.View()) view->ShowTutorialStep(current_step, true);
}

int BingoTutorialManager::GetGuideStep() const {
  static constexpr int kFunnelSteps[] = {3, 4, 6, 8, 9, 10, 12, 13, 15};
  // Step 2 gives 6; after the last step, current_step is 9 and the result is 0.
  return current_step >= 0 && current_step < kSteps ? kFunnelSteps[current_step] : 0;
}

void BingoTutorialManager::OnClickNextStep() {
  // A second quick tap finds Tutorial_Play and is ignored, so a step's action runs once.
  if (manager_.MainStatus() != BingoGameStatus::Tutorial_Wait || !HasNextStep() || completed_) return;
  if (BingoRoundView* view = manager_.View()) view->ShowTutorialStep(current_step, false);
  // Hiding the panel and running the action both use the old current_step, so the increment has to
  // follow them.
  const float delay = DoStepLogic();
  ++current_step;
  manager_.SetMainStatus(BingoGameStatus::Tutorial_Play);
  play_delay_timer = delay;
}

// Performs the current step's action and returns the seconds to wait before the next panel.
float BingoTutorialManager::DoStepLogic() {
  switch (static_cast<TutorialStep>(current_step)) {
    case TutorialStep::Step_Light_Grid:
      manager_.Spawner().SpawnBall();
      return 1.0f;
    case TutorialStep::Step_Light_Ball:
      return 0.5f;
    case TutorialStep::Step_Force_Number:
      manager_.Grid().ActiveNumber(spawner_number);
      return 1.0f;
    case TutorialStep::Step_Force_Skill_1_Use:
      manager_.OpenMemorySelect(arr_memory_numbers, 1);
      manager_.Skills().TutorialResetSkill(0, arr_reset_skill_type[0]);
      return 1.0f;
    case TutorialStep::Step_Force_Memory_Select:
      // Picks the same first entry that the next step daubs, so the two must stay in agreement.
      manager_.MemorySelect().list_selected_numbers.assign(1, arr_memory_numbers[0]);
      manager_.OpenMemoryPanel();
      return 1.0f;
    case TutorialStep::Step_Force_Memory_Number:
      manager_.Grid().ActiveNumber(arr_memory_numbers[0]);
      manager_.CloseMemorySelect();
      return 1.0f;
    case TutorialStep::Step_Force_Skill_2_Use: {
      CustomSelectUI& ui = manager_.CustomSelect();
      ui = CustomSelectUI{true, 0, 1, 1.0f, 10};
      manager_.ShowCustomSelect();
      manager_.Skills().TutorialResetSkill(1, arr_reset_skill_type[1]);
      return 1.0f;
    }
    case TutorialStep::Step_Force_Custom_Number:
      // 32 is cell 11 of kGridNumbers and starts undaubed; a changed card needs this number
      // changed too.
      manager_.Grid().ActiveNumber(32);
      manager_.CustomSelect() = CustomSelectUI{};
      manager_.ShowCustomSelect();
      manager_.Animation().UpdateAnimation(20.0f);
      return 1.0f;
    case TutorialStep::Step_Force_Bingo:
      // Cells 1 and 16 start daubed and the steps add 17 (cell 6), 63 (cell 21) and 32 (cell 11),
      // which fills every fifth cell from 1 to 21: one line of a 5 by 5 card.
      manager_.Grid().DoBingo();
      return 1.5f;
  }
  return 0.5f;
}

void BingoTutorialManager::EndTutorial() {
  panel_shown_ = false;
  if (BingoRoundView* view = manager_.View()) view->ShowTutorialPanel(false);
  manager_.Animation().PlayCardDisappear();
}

void BingoTutorialManager::SkipGuide() {
  if (completed_) return;
  EndTutorial();
  manager_.SetStatusDirect(BingoGameStatus::Tutorial_Wait);
  complete();
}

void BingoTutorialManager::complete() {
  // Whether the last step or the skip button ends it, the completion runs once.
  if (completed_) return;
  // Set before the callback, so a skip made from inside it returns at once.
  completed_ = true;
  if (completed_callback_) completed_callback_();
}

}  // namespace bingo::round
