/*
 * On ball calls, decides whether to pause a playing round for one of two guides: a missed number,
 * or a skill left waiting. Both take the same path: SpawBall checks the conditions, OpenUI records
 * the guide in the store and starts the countdown, UpdateUI runs it down, and closing puts the
 * round back in LastStatus(). The skill guide gives way whenever the other is open or has a cell
 * to show.
 */
#include "round/bingo_round_guides.h"

#include <cmath>
#include <vector>

#include "round/bingo_manager.h"

namespace bingo::round {

namespace {
// Seconds left as the guides show them: rounded up.
int shownSeconds(float timer) {
  // 0.2 s left shows as 1; 0 comes only once the timer is at or below zero, which is when the
  // guides close.
  return static_cast<int>(std::ceil(timer));
}
}  // namespace

void LeakGuideUI::InitWidgets() {
  // A repeated call must not register the handler twice, but it still closes the guide.
  if (!is_Initialize) {
    // Only a round on a screen has guides: a headless round (the verifier) never pauses for one.
    if (manager_.View())
      manager_.ActionEvents().RegistEvent(BingoActionEvent::GameAction_SpawBall, this,
                                          [this](const ActionArgs&) { SpawBall(); });
    is_Initialize = true;
  }
  CloseUI();
}

int LeakGuideUI::GetShowLeakGuideUI() {
  if (store_.LeakGuideShown() > 0) return -1;
  std::vector<int> cells;
  if (!manager_.Grid().GetLeakBallItems(cells)) return -1;
  return cells.front();
}

void LeakGuideUI::SpawBall() {
  if (isOpen || manager_.MainStatus() != BingoGameStatus::Playing) return;
  const int cell = GetShowLeakGuideUI();
  if (cell >= 0) OpenUI(cell);
}

void LeakGuideUI::OpenUI(int cell) {
  manager_.SetStatusDirect(BingoGameStatus::Pause);
  isOpen = true;
  cell_ = cell;
  auto_close_timer = timer_max;
  store_.SetLeakGuideShown(1);
  show();
}

void LeakGuideUI::UpdateUI(float dt) {
  if (!isOpen) return;
  auto_close_timer -= dt;
  show();
  if (shownSeconds(auto_close_timer) <= 0) CloseUIAndResumeGame();
}

void LeakGuideUI::show() {
  if (BingoRoundView* view = manager_.View())
    view->ShowLeakGuide(isOpen, cell_, shownSeconds(auto_close_timer));
}

void LeakGuideUI::CloseUI() {
  isOpen = false;
  show();
}

void LeakGuideUI::CloseUIAndResumeGame() {
  if (!isOpen) return;
  CloseUI();
  manager_.SetMainStatus(manager_.LastStatus());
}

void SkillGuideUI::InitWidgets() {
  if (!is_Initialize) {
    if (manager_.View())
      manager_.ActionEvents().RegistEvent(BingoActionEvent::GameAction_SpawBall, this,
                                          [this](const ActionArgs&) { SpawBall(); });
    is_Initialize = true;
    int_wait_ball_amount = 0;
    int_wait_skill_type = 0;
  }
  CloseUI();
}

void SkillGuideUI::SpawBall() {
  BingoDataManger& data = manager_.GameData();
  // Asking the other guide for a cell, besides whether it is open, gives the same result whichever
  // handler runs first. Returning here leaves the wait count untouched.
  if (isOpen || leak_.IsOpen() || manager_.MainStatus() != BingoGameStatus::Playing ||
      !data.IsSkillGuideBCGroup() || data.GetGameEndCount() > 20 || leak_.GetShowLeakGuideUI() >= 0)
    return;
  std::vector<int> guided;
  for (int type = 1; type <= 5; ++type)
    if (CheckSkillGuideCompleted(type)) guided.push_back(type);
  const BingoSkillCfgItem* cfg = manager_.Skills().GetCanGuideSkillCfg(guided);
  if (!cfg) {
    int_wait_ball_amount = 0;
    int_wait_skill_type = 0;
  } else if (cfg->type == int_wait_skill_type) {
    // The first two calls with one type set the count to 1 and 2; the third finds 2 and opens.
    // Another type restarts at 1.
    if (int_wait_ball_amount > 1) {
      OpenUI(*cfg);
      manager_.SetStatusDirect(BingoGameStatus::Pause);
      int_wait_ball_amount = 0;
      int_wait_skill_type = 0;
    } else {
      ++int_wait_ball_amount;
    }
  } else {
    int_wait_skill_type = cfg->type;
    int_wait_ball_amount = 1;
  }
}

void SkillGuideUI::OpenUI(const BingoSkillCfgItem& cfg) {
  isOpen = true;
  auto_close_timer = timer_max;
  shown_ = cfg;
  // Recorded on opening, so a guide cut short is not repeated; type 3 sets bit value 4.
  SetSkillGuideCompleted(cfg.type);
  show();
}

void SkillGuideUI::UpdateUI(float dt) {
  if (!isOpen) return;
  auto_close_timer -= dt;
  show();
  if (shownSeconds(auto_close_timer) <= 0) CloseUIAndResumeGame();
}

void SkillGuideUI::show() {
  if (BingoRoundView* view = manager_.View())
    view->ShowSkillGuide(isOpen, shown_.type, shown_.level, shown_.factor, shownSeconds(auto_close_timer));
}

void SkillGuideUI::CloseUI() {
  isOpen = false;
  show();
}

void SkillGuideUI::CloseUIAndResumeGame() {
  if (!isOpen) return;
  CloseUI();
  manager_.SetMainStatus(manager_.LastStatus());
}

}  // namespace bingo::round
