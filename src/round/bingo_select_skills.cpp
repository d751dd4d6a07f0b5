/*
 * Runs the two skills in which the player chooses numbers while the round is in the skill pause.
 * Each starts in DoSkillLogic, then moves on through action events (a pick or a daub) and through
 * the per-frame UpdataSkill_Using, which counts down use_time. factor_runtime holds the choices
 * left, and the skill finishes when these are used up or the time is over. Overlay state lives in
 * the manager, so it is changed there and then shown. FinishUseSkill hands the skill object to
 * another list of the skill manager, which keeps it alive for the code that follows the call.
 */
#include "round/bingo_select_skills.h"

#include <algorithm>
#include <cmath>

#include "round/bingo_manager.h"

namespace bingo::round {

namespace {

// Whole numbers as the engine rounds them: to nearest, a half to even.
int roundToInt(float v) {
  return BingoConst::RoundToInt(v);
}

int secondsUp(float v) {
  return BingoConst::CeilToInt(v);
}

}  // namespace

// The handler is registered under this and captures it, so UnregistUseEvent has to run before the
// object is freed.
void CustomSelectNumber::RegistUseEvent() {
  manager_.ActionEvents().RegistEvent(BingoActionEvent::ActiveNumber_SelectSkill, this,
                                      [this](const ActionArgs&) { ActiveNumberCallBack(); });
}

void CustomSelectNumber::UnregistUseEvent() {
  manager_.ActionEvents().UnregistEvent(BingoActionEvent::ActiveNumber_SelectSkill, this);
}

// Caps the free daubs at the number of open cells, so that the count can reach zero. With factor 5
// and 3 open cells, factor_runtime and shown_max_ both become 3.
void CustomSelectNumber::DoSkillLogic() {
  int open = manager_.Grid().GetUnactiveNumberAmount();
  if (open <= 0) {
    // PreUseSkill has already paused the round, so with nothing to daub the skill must finish here
    // to return to play.
    FinishUseSkill();
    return;
  }
  if (skill.factor > static_cast<float>(open)) factor_runtime = static_cast<float>(open);
  // The overlay counts what can really be daubed.
  shown_max_ = roundToInt(std::min(skill.factor, static_cast<float>(open)));
  CustomSelectUI& ui = manager_.CustomSelect();
  ui = CustomSelectUI{true, 0, shown_max_, 1.0f, secondsUp(skill.use_time)};
  manager_.ShowCustomSelect();
}

// Runs once per daub. The overlay shows the daubs done as the maximum less those left: with
// shown_max_ 3, the first daub leaves 2 and shows 1. The third leaves 0, which finishes the skill
// and closes the overlay.
void CustomSelectNumber::ActiveNumberCallBack() {
  factor_runtime -= 1.0f;
  CustomSelectUI& ui = manager_.CustomSelect();
  ui.selected = shown_max_ - roundToInt(factor_runtime);
  if (roundToInt(factor_runtime) <= 0) {
    FinishUseSkill();
    ui.open = false;
  }
  manager_.ShowCustomSelect();
}

void CustomSelectNumber::UpdataSkill_Using() {
  // The base call may finish the skill on this frame. The object then waits in the skill manager's
  // lists, so its timer can still be read below to close the overlay.
  BingoSkillBase::UpdataSkill_Using();
  CustomSelectUI& ui = manager_.CustomSelect();
  float ratio = skill.use_time > 0 ? use_timer / skill.use_time : 1.0f;
  // With use_time 10 and use_timer 2.5 the bar is at 0.75 and the 7.5 seconds left show as 8.
  ui.fill = 1.0f - ratio;
  ui.seconds = secondsUp(skill.use_time - use_timer);
  if (ratio >= 1.0f) ui.open = false;
  manager_.ShowCustomSelect();
}

void CustomSelectNumber::AbortUse() {
  BingoSkillBase::AbortUse();
  manager_.CustomSelect().open = false;
  manager_.ShowCustomSelect();
}

// Two events drive the two phases: the UI event carries a number and a flag (non-zero for picked,
// zero or absent for taken back), and the skill event carries the number daubed. A missing number
// is read as 0.
void MemorySelectNumber::RegistUseEvent() {
  auto& events = manager_.ActionEvents();
  events.RegistEvent(BingoActionEvent::ActiveNumber_MemoryUI, this, [this](const ActionArgs& a) {
    MemoryUICallBack(a.empty() ? 0 : a[0], a.size() > 1 && a[1] != 0);
  });
  events.RegistEvent(BingoActionEvent::ActiveNumber_MemorySkill, this,
                     [this](const ActionArgs& a) { MemoryNumberCallBack(a.empty() ? 0 : a[0]); });
}

void MemorySelectNumber::UnregistUseEvent() {
  auto& events = manager_.ActionEvents();
  events.UnregistEvent(BingoActionEvent::ActiveNumber_MemoryUI, this);
  events.UnregistEvent(BingoActionEvent::ActiveNumber_MemorySkill, this);
}

// Draws the numbers to offer and pads them with 0 to one entry per button: four numbers give six
// entries, the last two 0. Returns the count before padding. The drawn list must not exceed
// kButtons, because the copy has no bound of its own.
int MemorySelectNumber::RandomMemorySelectNumbers() {
  manager_.GameData().GetMemorySkillNumbers(list_unactive_numbers, MemorySelectUI::kButtons);
  arr_memory_select_numbers.assign(MemorySelectUI::kButtons, 0);
  std::copy(list_unactive_numbers.begin(), list_unactive_numbers.end(), arr_memory_select_numbers.begin());
  return static_cast<int>(list_unactive_numbers.size());
}

void MemorySelectNumber::DoSkillLogic() {
  int n = RandomMemorySelectNumbers();
  RoundLog* log = manager_.Log();
  if (n <= 0) {
    if (log) log->Debug(">>>>>【Game】memory skill: no number left to choose");
    FinishUseSkill();
  } else {
    // Picks left cannot exceed the numbers offered, or picking could not complete by count. With
    // factor 3 and 2 numbers, factor_runtime starts at 2.
    if (skill.factor > static_cast<float>(n)) {
      if (log)
        log->Debug(">>>>>【Game】memory skill: fewer numbers than picks; picking as many as there are");
      factor_runtime = static_cast<float>(n);
    }
    manager_.OpenMemorySelect(arr_memory_select_numbers, roundToInt(skill.factor));
  }
  list_memory_select_cache.clear();
  isFinishedMemorySelect = false;
  isMemorySelected = false;
}

void MemorySelectNumber::SelectNumberInUI(int number) {
  if (std::find(list_memory_select_cache.begin(), list_memory_select_cache.end(), number) ==
      list_memory_select_cache.end()) {
    list_memory_select_cache.push_back(number);
  }
}

// The cache holds the picks during picking and the picks not yet daubed afterwards, so a number
// stops matching once it has been daubed.
bool MemorySelectNumber::IsHitMemorySelectNumbers(int number) const {
  return std::find(list_memory_select_cache.begin(), list_memory_select_cache.end(), number) !=
         list_memory_select_cache.end();
}

// Switches UpdataSkill_Using to its daubing branch. The timer restarts, so daubing gets a full
// use_time of its own whatever picking used up.
void MemorySelectNumber::startDaubing() {
  manager_.OpenMemoryPanel();
  isFinishedMemorySelect = true;
  use_timer = 0.0f;
}

// Adds or takes back a pick. A repeated pick, or one with no picks left, is ignored; taking back a
// number that was not picked does nothing. With 2 picks left, the first leaves 1 and the second
// leaves 0, which starts the daubing at once without waiting for the timer.
void MemorySelectNumber::MemoryUICallBack(int number, bool picked) {
  auto it = std::find(list_memory_select_cache.begin(), list_memory_select_cache.end(), number);
  if (picked) {
    if (it != list_memory_select_cache.end() || roundToInt(factor_runtime) <= 0) return;
    list_memory_select_cache.push_back(number);
    factor_runtime -= 1.0f;
    if (roundToInt(factor_runtime) <= 0) startDaubing();
    isMemorySelected = !list_memory_select_cache.empty();
  } else if (it != list_memory_select_cache.end()) {
    list_memory_select_cache.erase(it);
    factor_runtime += 1.0f;
    if (list_memory_select_cache.empty()) isMemorySelected = false;
  }
}

// Crosses a daubed number off the picks; the skill ends early when none is left.
void MemorySelectNumber::MemoryNumberCallBack(int number) {
  auto it = std::find(list_memory_select_cache.begin(), list_memory_select_cache.end(), number);
  if (it != list_memory_select_cache.end()) list_memory_select_cache.erase(it);
  if (list_memory_select_cache.empty()) finishAndClose();
}

void MemorySelectNumber::finishAndClose() {
  FinishUseSkill();
  manager_.CloseMemorySelect();
}

// Picking and daubing each have their own countdown of use_time, kept in the same use_timer.
void MemorySelectNumber::UpdataSkill_Using() {
  MemorySelectUI& ui = manager_.MemorySelect();
  if (!isFinishedMemorySelect) {
    // Picking counts the time itself instead of calling the base, because the base would finish
    // the skill on timeout, while here a timeout with picks must lead on to daubing.
    if (skill.use_time > 0) use_timer += manager_.DeltaTime();
    float ratio = skill.use_time > 0 ? use_timer / skill.use_time : 1.0f;
    ui.fill = 1.0f - ratio;
    ui.seconds = secondsUp(skill.use_time - use_timer);
    manager_.ShowMemorySelect();
    if (ratio >= 1.0f) {
      // Time ran out without a pick: there is nothing to find, so the skill ends and the cards are
      // brought back.
      if (!isMemorySelected) {
        finishAndClose();
        manager_.Animation().PlayCardAppear();
      } else {
        startDaubing();
      }
    }
    return;
  }
  // In the daubing phase a timeout does end the skill, so the base may count and finish. The ratio
  // is worked out afterwards and closes the overlay on that same frame.
  BingoSkillBase::UpdataSkill_Using();
  float ratio = skill.use_time > 0 ? use_timer / skill.use_time : 1.0f;
  ui.fill = 1.0f - ratio;
  ui.seconds = secondsUp(skill.use_time - use_timer);
  if (ratio >= 1.0f) {
    manager_.CloseMemorySelect();
  } else {
    manager_.ShowMemorySelect();
  }
}

// Removes the handlers and closes the overlay but leaves the round's status alone, unlike
// finishAndClose.
void MemorySelectNumber::AbortUse() {
  BingoSkillBase::AbortUse();
  manager_.CloseMemorySelect();
}

}  // namespace bingo::round
