/*
 * Holds the clip names as compile-time constants, and builds the names of the ball voices by
 * adding the ball's number to a fixed offset instead of listing them.
 */
#pragma once

#include <string>

namespace bingo::host {

// Names of the sound clips in the sound bundle.
struct SoundResName {
  static constexpr const char* abName = "audio";
  // One below the first voice, as balls count from 1: ball 10 gives 10 + 203, so "a213". BallVoice
  // does not check its range, and ball 0 would give "a203", which is GameClick_succesed. Balls 1
  // to 75 fill a204 to a278, so a new clip name must stay out of that span.
  static constexpr int NumberStart = 203;
  static constexpr const char* Number = "a";
  static constexpr const char* Skill_memory = "a101";
  static constexpr const char* Skill_select = "a102";
  static constexpr const char* Skill_addtime = "a103";
  static constexpr const char* Skill_speedup = "a104";
  static constexpr const char* Skill_addfactor = "a105";
  static constexpr const char* Skill_levelup_1 = "a106";
  static constexpr const char* Skill_levelup_2 = "a107";
  static constexpr const char* Skill_levelup_3 = "a108";
  static constexpr const char* Bingo = "a200";
  static constexpr const char* FullHouse = "a201";
  static constexpr const char* GameClick_failed = "a202";
  static constexpr const char* GameClick_succesed = "a203";
  static constexpr const char* Timer_ = "a403";
  static constexpr const char* Timer_end = "a404";
  static constexpr const char* Game_go = "a406";
  static constexpr const char* Game_round_over = "a408";
  static constexpr const char* BtnClick = "a414";
  static constexpr const char* Scratch = "a416";
  static constexpr const char* flybegin1 = "a413";
  static constexpr const char* flybegin2 = "a429";
  static constexpr const char* BingoSlots = "a432";
  static constexpr const char* BingoSlotsGet = "a433";
  static constexpr const char* BingoSlotsBingo = "a434";

  // The voice of a called ball: ball 1 is "a204", ball 75 "a278".
  static std::string BallVoice(int number) { return Number + std::to_string(number + NumberStart); }
};

}  // namespace bingo::host
