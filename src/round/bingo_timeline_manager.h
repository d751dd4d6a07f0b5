#pragma once

#include <array>
#include <string>
#include <vector>

#include "round/bingo_action_event_manager.h"

namespace bingo::round {

class BingoManager;

enum class OprationType : int {
  Opration_ClickNumber = 1,
  Opration_UseSkill = 2,
  Opration_DoBingo = 3,
  Opration_MemorySkill_SelectNumber = 4,
  Opration_SpawBall = 5,
  Opration_BuffEnd = 6,
  Opration_ClickNumber_Skill = 7,
  Opration_GameEnd = 8,
  Opration_MemorySkill_CancleNumber = 9,
};

// One action record: frame (1/30 s of game-clock time), operation code, argument.
using TimelineRecord = std::array<int, 3>;

// The action log: records the nine kinds of action that make up a round's history.
class BingoTimelineManager {
 public:
  explicit BingoTimelineManager(BingoManager& manager) : manager_(manager) {}

  // Subscribes the recording handlers (once, even when the last round did not end) and clears the log.
  void InitGame();
  void RecordOpration(OprationType opType, const ActionArgs& args);
  const std::vector<TimelineRecord>& WriteData() const { return list_record_data; }
  // For each input record (every record but balls, buff ends and the end), in log order, the
  // round step on which it was made (the steps run before it since the round's set-up).
  const std::vector<int>& InputTicks() const { return list_input_ticks; }
  static bool IsInput(OprationType op) {
    return op != OprationType::Opration_SpawBall && op != OprationType::Opration_BuffEnd &&
           op != OprationType::Opration_GameEnd;
  }
  // The frame that a record made now would carry.
  int CurrentFrame() const;

  void InitTimelinePlayer() {}
  void EndPlay() {}
  void UpdateTutorial() {}

  // "[[0,5,12],[41,1,12]]"
  static std::string ToJson(const std::vector<TimelineRecord>& records);
  // Writes the same text at p, which has room for 36 characters a record and 2; gives its end.
  static char* PutJson(char* p, const std::vector<TimelineRecord>& records);

 private:
  void RegistCallBackFuncs();
  void UnregistCallBackFunc();
  void handle(const char* name, OprationType op, const ActionArgs& args);

  BingoManager& manager_;
  std::vector<TimelineRecord> list_record_data;
  std::vector<int> list_input_ticks;
  bool subscribed_ = false;
};

}  // namespace bingo::round
