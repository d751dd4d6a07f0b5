/*
 * Keeps the card of 25 cells and the state of its 13 lines, and turns taps and bingo calls into
 * score, energy, sounds and animations. A tap that counts runs through daub(), which changes the
 * cell and lets CheckBingo mark finished lines; DoBingo or AutoBingoAtEnd later claims them, and
 * ActiveBingo raises their cells and queues the hit animations that UpdateHitAnimations plays.
 * InitGame must run after the data holder has its card, because it copies the numbers from there.
 */
#include "round/bingo_grid_manager.h"

#include "foundation/sound_res_name.h"
#include "round/bingo_manager.h"

namespace bingo::round {

using foundation::SoundResName;

BingoGridManager::BingoGridManager(BingoManager& manager) : manager_(manager) {
  // The index is set once here and InitGame leaves it alone; cells use it to find their number,
  // their lines and their place in the view.
  for (int i = 0; i < BingoConst::GridCells; ++i)
    arr_number_items[static_cast<std::size_t>(i)].grid_index = i;
}

void BingoGridManager::SwitchStatus(BingoNumberItem& item, BingoNumberStatus status) {
  item.mainStatus = status;
  // The view may be absent, in which case only the state changes.
  if (BingoRoundView* view = manager_.View()) view->ShowCell(item.grid_index, item.currentNumber, status);
}

void BingoGridManager::InitGame() {
  // currentSequence is an index into this list, so clearing it goes together with setting every
  // cell back to -1 below.
  pending_hits_.clear();
  const auto& numbers = manager_.GameData().GridNumbers();
  for (auto& item : arr_number_items) {
    item.currentSequence = -1;
    item.min_delay_time = 0.0f;
    if (IsSpecialIndex(item.grid_index)) {
      SwitchStatus(item, BingoNumberStatus::SkillSelected);  // the free centre; its number is never set
      continue;
    }
    item.currentNumber = numbers[static_cast<std::size_t>(item.grid_index)];
    SwitchStatus(item, BingoNumberStatus::Init);
  }
  // Per line: 0 is unfinished, 1 complete but not claimed, 2 claimed. A line is paid on its step
  // from 1 to 2.
  arr_bingo_result.fill(0);
}

void BingoGridManager::SetTutorialStatus(const std::array<int, BingoConst::GridCells>& status) {
  for (auto& item : arr_number_items) {
    // Sets the status directly, with no score, no energy and no line check. A line through these
    // cells is marked only when a later daub() touches it.
    if (!IsSpecialIndex(item.grid_index) && status[static_cast<std::size_t>(item.grid_index)] == 1)
      SwitchStatus(item, BingoNumberStatus::Selected);
  }
}

bool BingoGridManager::OnClickNumberCallBack(int cellIndex) {
  if (cellIndex < 0 || cellIndex >= BingoConst::GridCells) return false;
  BingoNumberItem& item = arr_number_items[static_cast<std::size_t>(cellIndex)];
  if (item.mainStatus != BingoNumberStatus::Init) return false;  // a daubed cell cannot be tapped
  RoundLog* log = manager_.Log();
  if (log) log->Debug(">>>>>【Game】tap number " + std::to_string(item.currentNumber));
  BingoGameStatus state = manager_.MainStatus();
  // A refused tap gives false and costs nothing. A wrong tap further down gives true, because it
  // was counted and penalised.
  if (state != BingoGameStatus::Playing && state != BingoGameStatus::SkillPause) {
    if (log) log->Debug(">>>>>【Game】tap refused in state " + std::to_string(static_cast<int>(state)));
    return false;
  }
  const int number = item.currentNumber;
  BingoSkillManager& skills = manager_.Skills();
  // The memory skill judges the tap by its own list of numbers instead of the ball's age, and
  // raises its own event whether the tap hit or missed.
  if (skills.IsUsingSkill(BingoSkillType::Skill_MemorySelectNumber)) {
    MemoryActiveNumber(item);
    manager_.ActionEvents().ActiveEvent(BingoActionEvent::GameAction_ClickNumber_Skill, {number});
    return true;
  }
  float age = manager_.Spawner().GetNumberAge(number);
  if (manager_.Store() && manager_.Store()->DebugDaubAlwaysPerfect()) age = 0.0f;
  bool custom = skills.IsUsingSkill(BingoSkillType::Skill_CustomSelectNumber);
  // A negative age makes a normal tap a miss. While the custom skill runs any open cell may be
  // chosen, so a negative age can then go on into daub().
  if (age >= 0 || custom) {
    daub(item, custom ? BingoNumberStatus::SkillSelected : BingoNumberStatus::Selected, age);
    if (custom) {
      manager_.ActionEvents().ActiveEvent(BingoActionEvent::ActiveNumber_SelectSkill);
    } else {
      manager_.Animation().PlayTimingEvaluation(age);
    }
    manager_.PlaySound(SoundResName::GameClick_succesed);
  } else {
    // The cell keeps its Init status, so it can still be tapped later.
    manager_.Score().Reduce(ScoreType::Dec_NumberFail);
    if (manager_.GameData().is_speed_mode) manager_.GameData().is_all_perfect = false;
    manager_.PlaySound(SoundResName::GameClick_failed);
    if (BingoRoundView* view = manager_.View()) view->PlayCellPenalty(item.grid_index);
    manager_.Animation().PlayTimingEvaluation(age);
  }
  // Raised for right and wrong taps alike, after status and score have changed, so a listener sees
  // the outcome.
  manager_.ActionEvents().ActiveEvent(BingoActionEvent::GameAction_ClickNumber, {number});
  return true;
}

void BingoGridManager::daub(BingoNumberItem& item, BingoNumberStatus status, float age) {
  // The status has to change first, because CheckBingo reads it to decide whether a line is
  // complete.
  SwitchStatus(item, status);
  manager_.Score().Add(ScoreType::Add_NumberActive, item.grid_index, age);
  manager_.Skills().AddEnergy(AddEnergyType::NumberActive, age);
  CheckBingo(item);
  if (BingoConst::IsAutoBingo) DoBingo();
}

void BingoGridManager::MemoryActiveNumber(BingoNumberItem& item) {
  BingoDataManger& data = manager_.GameData();
  const int number = item.currentNumber;
  // A miss leaves the cell open and ends here; the tap's event is still raised by
  // OnClickNumberCallBack.
  if (!manager_.Skills().IsHitMemorySelectNumbers(number)) {
    manager_.Score().Reduce(ScoreType::Dec_NumberFail);
    if (data.is_speed_mode) data.is_all_perfect = false;
    return;
  }
  float age = manager_.Spawner().GetNumberAge(number);
  daub(item, BingoNumberStatus::Selected, age);
  manager_.ActionEvents().ActiveEvent(BingoActionEvent::ActiveNumber_MemorySkill, {number});
  manager_.Score().CacheMemoryNumbers(number);
}

void BingoGridManager::ActiveNumber(int number) {
  for (auto& item : arr_number_items) {
    // The centre is passed over because InitGame does not set its number, so a match there would
    // mean nothing. A number that is not on the card changes nothing.
    if (item.currentNumber != number || IsSpecialIndex(item.grid_index)) continue;
    daub(item, BingoNumberStatus::Selected, manager_.Spawner().GetNumberAge(number));
    return;
  }
}

void BingoGridManager::CheckBingo(const BingoNumberItem& item) {
  for (int line : BingoConst::LinesThrough[static_cast<std::size_t>(item.grid_index)]) {
    if (line < 0) break;
    // Without this a claimed line would fall back from 2 to 1 and be paid a second time.
    if (arr_bingo_result[static_cast<std::size_t>(line)] != 0) continue;
    bool complete = true;
    for (int cell : BingoConst::Bingo[static_cast<std::size_t>(line)]) {
      complete &= arr_number_items[static_cast<std::size_t>(cell)].IsCompleted();
    }
    if (complete) arr_bingo_result[static_cast<std::size_t>(line)] = 1;
  }
  bool all = true;
  for (const auto& cell : arr_number_items) all &= cell.IsCompleted();
  // Set as soon as the last cell is daubed, even while lines are still waiting to be claimed.
  if (all) manager_.GameData().SetAchieveCloseType(GameEndType::FullHouse);
}

int BingoGridManager::claimCompletedLines() {
  static constexpr float kDelays[5] = {0.0f, 0.15f, 0.30f, 0.45f, 0.60f};
  int claimed = 0;
  for (int line = 0; line < BingoConst::BingoLineCount; ++line) {
    if (arr_bingo_result[static_cast<std::size_t>(line)] != 1) continue;
    manager_.Score().Add(ScoreType::Add_BingoActive, line);
    const auto& cells = BingoConst::Bingo[static_cast<std::size_t>(line)];
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // A cell on two lines claimed together is raised twice in this loop, one level per line. The
      // delays make the five hits of a line play one after another.
      ActiveBingo(arr_number_items[static_cast<std::size_t>(cells[k])], kDelays[k]);
    }
    arr_bingo_result[static_cast<std::size_t>(line)] = 2;
    ++claimed;
  }
  return claimed;
}

bool BingoGridManager::fullCard() const {
  for (int r : arr_bingo_result) {
    // After claimCompletedLines no line is left at 1, so no 0 means that every line is claimed.
    // The rows among the lines cover all 25 cells, so the whole card is then daubed.
    if (r == 0) return false;
  }
  return true;
}

void BingoGridManager::DoBingo() {
  BingoGameStatus state = manager_.MainStatus();
  if (state != BingoGameStatus::Playing && state != BingoGameStatus::SkillPause &&
      state != BingoGameStatus::Tutorial_Wait) {
    return;
  }
  int claimed = claimCompletedLines();
  bool full = fullCard();
  // A call without a finished line costs points. Several finished lines are claimed by a single
  // call.
  if (claimed == 0) manager_.Score().Reduce(ScoreType::Dec_BingoFail);
  if (full) {
    // The lines are claimed before the status becomes End, so a later AutoBingoAtEnd finds nothing
    // left and does not pay or celebrate twice.
    manager_.SetMainStatus(BingoGameStatus::End);
    manager_.GameData().SetAchieveCloseType(GameEndType::FullHouse);
    manager_.Animation().PlayFullHouse();
    manager_.PlaySound(SoundResName::FullHouse);
  } else {
    manager_.Animation().PlayBingoCount(claimed);
    manager_.PlaySound(claimed > 0 ? SoundResName::Bingo : SoundResName::GameClick_failed);
    manager_.Animation().PlayBingoButtonTap(claimed > 0);
  }
  manager_.ActionEvents().ActiveEvent(BingoActionEvent::GameAction_DoBingo);
}

void BingoGridManager::AutoBingoAtEnd() {
  if (manager_.MainStatus() != BingoGameStatus::End) return;
  int claimed = claimCompletedLines();
  // Unlike DoBingo, finding nothing here costs no points, and no event is raised in either case.
  if (claimed == 0) return;
  if (fullCard()) {
    manager_.GameData().SetAchieveCloseType(GameEndType::FullHouse);
    manager_.Animation().PlayFullHouse();
    manager_.PlaySound(SoundResName::FullHouse);
  } else {
    manager_.Animation().PlayBingoCount(claimed);
    manager_.PlaySound(SoundResName::Bingo);
    manager_.Animation().PlayBingoButtonTap(true);
  }
}

bool BingoGridManager::HasBingo() const {
  for (int r : arr_bingo_result) {
    if (r == 1) return true;
  }
  return false;
}

void BingoGridManager::ActiveBingo(BingoNumberItem& item, float delayTime) {
  if (item.currentSequence >= 0 && delayTime < item.min_delay_time) {
    pending_hits_[static_cast<std::size_t>(item.currentSequence)].live = false;
    item.currentSequence = -1;
  }
  item.min_delay_time = delayTime;
  switch (item.mainStatus) {
    case BingoNumberStatus::Selected:
    case BingoNumberStatus::SkillSelected:
      scheduleHit(item, "A1", delayTime);
      SwitchStatus(item, BingoNumberStatus::Bingo_lv1);
      break;
    case BingoNumberStatus::Bingo_lv1:
      // The last argument is the number of claimed lines the cell now lies on. The first line adds
      // no such score, so the values run from 2 to 4.
      manager_.Score().Add(ScoreType::Add_NumberBingo, item.grid_index, 2);
      scheduleHit(item, "A2", delayTime);
      SwitchStatus(item, BingoNumberStatus::Bingo_lv2);
      break;
    case BingoNumberStatus::Bingo_lv2:
      manager_.Score().Add(ScoreType::Add_NumberBingo, item.grid_index, 3);
      scheduleHit(item, "A3", delayTime);
      SwitchStatus(item, BingoNumberStatus::Bingo_lv3);
      break;
    case BingoNumberStatus::Bingo_lv3:
      manager_.Score().Add(ScoreType::Add_NumberBingo, item.grid_index, 4);
      scheduleHit(item, "A4", delayTime);
      SwitchStatus(item, BingoNumberStatus::Bingo_lv4);
      break;
    // The centre lies on five lines, so its fifth claim arrives here at Bingo_lv4: it is redrawn,
    // with no further score or hit.
    default:
      SwitchStatus(item, item.mainStatus);
      break;
  }
}

void BingoGridManager::scheduleHit(BingoNumberItem& item, const char* clip, float delayTime) {
  BingoRoundView* view = manager_.View();
  if (!view) return;  // nothing to show it on
  if (delayTime <= 0) {
    view->PlayCellHit(item.grid_index, clip);
    item.currentSequence = -1;
    return;
  }
  // Taken before the push, so the size is the index of the new entry.
  item.currentSequence = static_cast<int>(pending_hits_.size());
  pending_hits_.push_back({item.grid_index, clip, delayTime, true});
}

void BingoGridManager::UpdateHitAnimations(float unscaledDt) {
  if (pending_hits_.empty()) return;
  BingoRoundView* view = manager_.View();
  bool anyLive = false;
  for (std::size_t i = 0; i < pending_hits_.size(); ++i) {
    PendingHit& hit = pending_hits_[i];
    if (!hit.live) continue;
    hit.remaining -= unscaledDt;
    if (hit.remaining > 0) {
      anyLive = true;
      continue;
    }
    hit.live = false;
    BingoNumberItem& item = arr_number_items[static_cast<std::size_t>(hit.cell)];
    // The cell may already point to a newer hit, which must stay linked so that ActiveBingo can
    // still cancel it.
    if (item.currentSequence == static_cast<int>(i)) item.currentSequence = -1;
    if (view) view->PlayCellHit(hit.cell, hit.clip);
  }
  // The list is emptied only when nothing is waiting, since until then the cells' indices must
  // stay valid.
  if (!anyLive) {
    pending_hits_.clear();
    for (auto& item : arr_number_items) item.currentSequence = -1;
  }
}

std::size_t BingoGridManager::PendingHitAnimations() const {
  std::size_t n = 0;
  for (const auto& h : pending_hits_) n += h.live;
  return n;
}

bool BingoGridManager::GetLeakBallItems(std::vector<int>& cells) {
  cells.clear();
  // Outside the B group the list stays empty. GetLeakBallItemsCount applies the same test to the
  // cells but does not ask for the group. An age of exactly 4 does not count yet.
  if (!manager_.GameData().IsLeakBGroup()) return false;
  for (const auto& item : arr_number_items) {
    if (item.mainStatus == BingoNumberStatus::Init &&
        manager_.Spawner().GetNumberAge(item.currentNumber) > 4.0f) {
      cells.push_back(item.grid_index);
    }
  }
  return !cells.empty();
}

int BingoGridManager::GetLeakBallItemsCount() const {
  int n = 0;
  for (const auto& item : arr_number_items) {
    n += item.mainStatus == BingoNumberStatus::Init &&
         manager_.Spawner().GetNumberAge(item.currentNumber) > 4.0f;
  }
  return n;
}

void BingoGridManager::ShowLeakAnimation() {
  BingoRoundView* view = manager_.View();
  if (!view) return;
  std::vector<int> cells;
  if (!GetLeakBallItems(cells)) return;
  for (int c : cells) view->PulseCell(c);
}

void BingoGridManager::GetAllUnactiveNumbers(std::vector<int>& list) const {
  list.clear();
  for (const auto& item : arr_number_items) {
    if (!item.IsCompleted()) list.push_back(item.currentNumber);
  }
}

int BingoGridManager::GetUnactiveNumberAmount() const {
  int n = 0;
  for (const auto& item : arr_number_items) n += !item.IsCompleted();
  return n;
}

int BingoGridManager::GetGridNumberStatus(int index) const {
  // An index off the card gives 0, which is also the value of Init, so the caller cannot tell the
  // two apart.
  if (index < 0 || index >= BingoConst::GridCells) return 0;
  return static_cast<int>(arr_number_items[static_cast<std::size_t>(index)].mainStatus);
}

bool BingoGridManager::GridNumberIsCompleted(int number) const {
  for (const auto& item : arr_number_items) {
    if (item.currentNumber == number && item.IsCompleted()) return true;
  }
  // Also false for a number that is not on the card, so GetMemorySkillNumbers keeps such numbers.
  return false;
}

int BingoGridManager::CellOfNumber(int number) const {
  int first = -1;
  for (const auto& item : arr_number_items) {
    if (item.currentNumber != number || IsSpecialIndex(item.grid_index)) continue;
    // An open cell wins over a daubed one with the same number; the first daubed one is the
    // fallback and -1 means the number is not on the card. Repeats can occur because a tutorial
    // card does not go through CheckInputs.
    if (item.mainStatus == BingoNumberStatus::Init) return item.grid_index;
    if (first < 0) first = item.grid_index;
  }
  return first;
}

}  // namespace bingo::round
