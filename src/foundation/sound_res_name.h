/*
 * Holds the fixed clip names as compile-time constants and offers them in two further ways: All()
 * lists them as key and value pairs, and BallVoice() builds the name for a called ball from Number
 * and NumberStart. The constants are the single source of the values, so changing one also changes
 * what All() reports.
 */
#pragma once

#include <array>
#include <string>
#include <utility>

namespace bingo::foundation {

// Names of the sound clips in the sound bundle.
struct SoundResName {
  // All() returns this among the clip names, so code walking that list also meets "audio" and the
  // bare prefix "a".
  static constexpr const char* abName = "audio";
  // Added to the ball number, so ball 1 lands one past GameClick_succesed. Balls 1 to 75 take
  // "a204" to "a278", and a fixed clip given a name in that range would clash with a ball's voice.
  // BallVoice() does not check its argument: 0 would return "a203". All() leaves this offset out.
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
  // Listed in All() under the key "Timer", without the underscore; the other keys match their
  // constants exactly.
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

  // Every name with its value, for the scripts.
  static constexpr std::array<std::pair<const char*, const char*>, 25> All() {
    // The array size is part of the return type. A new constant needs its own pair here and a size
    // one larger; a size raised without a pair would leave an entry of null pointers.
    return {{{"abName", abName},
             {"Number", Number},
             {"Skill_memory", Skill_memory},
             {"Skill_select", Skill_select},
             {"Skill_addtime", Skill_addtime},
             {"Skill_speedup", Skill_speedup},
             {"Skill_addfactor", Skill_addfactor},
             {"Skill_levelup_1", Skill_levelup_1},
             {"Skill_levelup_2", Skill_levelup_2},
             {"Skill_levelup_3", Skill_levelup_3},
             {"Bingo", Bingo},
             {"FullHouse", FullHouse},
             {"GameClick_failed", GameClick_failed},
             {"GameClick_succesed", GameClick_succesed},
             {"Timer", Timer_},
             {"Timer_end", Timer_end},
             {"Game_go", Game_go},
             {"Game_round_over", Game_round_over},
             {"BtnClick", BtnClick},
             {"Scratch", Scratch},
             {"flybegin1", flybegin1},
             {"flybegin2", flybegin2},
             {"BingoSlots", BingoSlots},
             {"BingoSlotsGet", BingoSlotsGet},
             {"BingoSlotsBingo", BingoSlotsBingo}}};
  }

  // The voice of a called ball: ball 1 is "a204", ball 75 "a278".
  static std::string BallVoice(int number) { return Number + std::to_string(number + NumberStart); }
};

}  // namespace bingo::foundation
