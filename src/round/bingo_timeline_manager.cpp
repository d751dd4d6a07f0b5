/*
 * Keeps the history of a round by turning each action event into a frame, code and argument
 * triple. InitGame subscribes and empties the lists; from then on events reach handle, which logs
 * and records them until the game-end event drops the subscriptions. Input actions also store the
 * step count in a second list. The JSON functions are static and depend only on the records passed
 * in.
 */
#include "round/bingo_timeline_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "round/bingo_manager.h"

namespace bingo::round {

namespace {

struct Handler {
  BingoActionEvent event;
  OprationType op;
  const char* name;
};

// Subscribing and unsubscribing both walk this table, so a new row is covered by the two. IsInput
// names the operations that are not input, so a new operation counts as input unless it is added
// there.
constexpr Handler kHandlers[] = {
    {BingoActionEvent::GameAction_ClickNumber, OprationType::Opration_ClickNumber, "ClickNumber"},
    {BingoActionEvent::GameAction_UseSkill, OprationType::Opration_UseSkill, "UseSkill"},
    {BingoActionEvent::GameAction_DoBingo, OprationType::Opration_DoBingo, "DoBingo"},
    {BingoActionEvent::GameAction_MemorySkill_SelectNumber, OprationType::Opration_MemorySkill_SelectNumber,
     "MemorySkill_SelectNumber"},
    {BingoActionEvent::GameAction_SpawBall, OprationType::Opration_SpawBall, "SpawBall"},
    {BingoActionEvent::GameAction_BuffEnd, OprationType::Opration_BuffEnd, "BuffEnd"},
    {BingoActionEvent::GameAction_ClickNumber_Skill, OprationType::Opration_ClickNumber_Skill,
     "ClickNumber_Skill"},
    {BingoActionEvent::GameAction_GameEnd, OprationType::Opration_GameEnd, "GameEnd"},
    {BingoActionEvent::GameAction_MemorySkill_CancleNumber, OprationType::Opration_MemorySkill_CancleNumber,
     "MemorySkill_CancleNumber"},
};

}  // namespace

void BingoTimelineManager::InitGame() {
  RegistCallBackFuncs();
  list_record_data.clear();
  list_record_data.reserve(128);
  list_input_ticks.clear();
}

void BingoTimelineManager::RegistCallBackFuncs() {
  // A round restarted before its end must not leave a second set of handlers behind.
  if (subscribed_) UnregistCallBackFunc();
  for (const Handler& h : kHandlers) {
    manager_.ActionEvents().RegistEvent(h.event, this,
                                        [this, h](const ActionArgs& args) { handle(h.name, h.op, args); });
  }
  subscribed_ = true;
}

void BingoTimelineManager::UnregistCallBackFunc() {
  for (const Handler& h : kHandlers) manager_.ActionEvents().UnregistEvent(h.event, this);
  subscribed_ = false;
}

void BingoTimelineManager::handle(const char* name, OprationType op, const ActionArgs& args) {
  if (RoundLog* log = manager_.Log()) {
    std::string line = std::string(">>>>>ActionCallBack->") + name + ": ";
    for (int a : args) line += std::to_string(a) + ",";
    log->Debug(line);
  }
  RecordOpration(op, args);
  // Unsubscribing comes after recording, so the end itself is still logged.
  if (op == OprationType::Opration_GameEnd) UnregistCallBackFunc();
}

// The timer holds the time left, hence the subtraction. At 30 frames a second, a 120 s round with
// 118.5 s left gives 1.5 * 30, frame 45.
int BingoTimelineManager::CurrentFrame() const {
  float elapsed = manager_.GameData().RoundLength() - manager_.GameTimer();
  return BingoConst::FloorToInt(elapsed * static_cast<float>(BingoConst::Timeline_frames_per_second));
}

void BingoTimelineManager::RecordOpration(OprationType opType, const ActionArgs& args) {
  // Only the first argument is kept, or 0 when there is none; further ones appear just in the
  // debug line.
  list_record_data.push_back({CurrentFrame(), static_cast<int>(opType), args.empty() ? 0 : args.front()});
  // A ball followed by a click adds two records but one tick, so the two lists cannot be paired by
  // index.
  if (IsInput(opType)) {
    list_input_ticks.push_back(
        static_cast<int>(std::min<long long>(manager_.StepsRun(), std::numeric_limits<int>::max())));
  }
}

std::string BingoTimelineManager::ToJson(const std::vector<TimelineRecord>& records) {
  std::string out;
  out.resize(records.size() * 36 + 2);  // three ints of at most 11 characters and 3 marks each
  // PutJson returns one past the last character written, which gives the final length. No records
  // give "[]".
  out.resize(static_cast<std::size_t>(PutJson(out.data(), records) - out.data()));
  return out;
}

char* BingoTimelineManager::PutJson(char* p, const std::vector<TimelineRecord>& records) {
  *p++ = '[';
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) *p++ = ',';
    *p++ = '[';
    for (int k = 0; k < 3; ++k) {
      if (k) *p++ = ',';
      // The longest int, -2147483648, takes 11 characters. to_chars adds no terminator, and its
      // ptr is where the next mark goes.
      p = std::to_chars(p, p + 11, records[i][static_cast<std::size_t>(k)]).ptr;
    }
    *p++ = ']';
  }
  *p++ = ']';
  return p;
}

}  // namespace bingo::round
