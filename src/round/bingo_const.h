#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace bingo::round {

enum class GameEndType : int { PlayerExit = 1, TimeOver = 2, FullHouse = 3, BallOver = 4 };

enum class ServerCfgType : int {
  Energy_Spawn = 0,
  Energy_Number_Perfect = 1,
  Energy_Number_Fast = 2,
  Energy_Number_Normal = 3,
  Energy_Number_Skill = 4,
  Bingo_Score = 5,
  GameTime = 6,
  SpawnCDTime = 7,
};

enum class BingoGameStatus : int {
  Init = 0,
  Begin = 1,
  Playing = 2,
  Pause = 3,
  SkillPause = 4,
  TimesUp = 5,
  End = 6,
  Tutorial_Init = 7,
  Tutorial_Play = 8,
  Tutorial_Wait = 9,
  Timeline_Init = 10,
  Timeline_Begin = 11,
  Timeline_Playing = 12,
  Timeline_Pause = 13,
  Timeline_SkillPause = 14,
  Timeline_TimesUp = 15,
  Timeline_End = 16,
};

enum class BingoNumberStatus : int {
  Init = 0,
  Selected = 1,
  SkillSelected = 2,
  Bingo_lv1 = 3,
  Bingo_lv2 = 4,
  Bingo_lv3 = 5,
  Bingo_lv4 = 6,
};

enum class BingoSkillType : int {
  Skill_AddScoreFactor = 1,
  Skill_CustomSelectNumber = 2,
  Skill_MemorySelectNumber = 3,
  Skill_AddSpawnFactor = 4,
  Skill_AddGameTime = 5,
};

// The round's constants. Times are float seconds.
struct BingoConst {
  static constexpr float GameTime = 90.0f;
  static constexpr float FinalGameTime = 600.0f;
  static constexpr int BeginCDTime = 3;
  static constexpr int MaxNumber = 75;
  static constexpr int MaxLineNumber = 15;
  static constexpr int GridLineValue = 5;
  static constexpr int GridRowValue = 5;
  static constexpr int GridCells = GridLineValue * GridRowValue;
  static constexpr int SpecialIndex = GridCells / 2;
  static constexpr float SpawnCDTime = 3.0f;
  static constexpr int MaxCacheBallsCount = 4;
  static constexpr float BallTime_Perfect = 1.5f;
  static constexpr float BallTime_Fast = 3.0f;
  static constexpr float Speed_SpawnCDTime = 1.8f;
  static constexpr float Speed_BallTime_Perfect = 0.9f;
  static constexpr float Speed_BallTime_Fast = 1.8f;
  static constexpr int Add_Number_Perfect = 100;
  static constexpr int Add_Number_Fast = 60;
  static constexpr int Add_Number_Normal = 30;
  static constexpr int Add_Number_Skill = 50;
  static constexpr int Dec_Number_Fail = -20;
  static constexpr int Add_Bingo = 1200;
  static constexpr int Add_Bingo_Number = 300;
  static constexpr int Dec_Bingo_Fail = -120;
  static constexpr int LeftGameTime_Factor = 13;
  static constexpr int LeftGameTime_Timing = 10;
  static constexpr const char* JsonPath = "Json/";
  static constexpr const char* AssertPath = "Asserts/";
  static constexpr int Energy_Spawn = 2;
  static constexpr int Energy_Number_Perfect = 10;
  static constexpr int Energy_Number_Fast = 6;
  static constexpr int Energy_Number_Normal = 3;
  static constexpr int Energy_Number_Skill = 6;
  static constexpr float BGM_SpeedUp_Factor = 1.5f;
  static constexpr bool Logic_Memory_Number_out = true;
  static constexpr bool IsAutoBingo = false;
  static constexpr int Timeline_frames_per_second = 30;
  static constexpr const char* str_Bingo = "BINGO";
  static constexpr const char* str_Skill_memory_des = "Please pick {0}/{1} nubers";

  static constexpr int BingoLineCount = 13;
  // The 13 bingo lines; a line's position here is its identity.
  static constexpr std::array<std::array<int, 5>, BingoLineCount> Bingo = {{
      {0, 5, 10, 15, 20},
      {1, 6, 11, 16, 21},
      {2, 7, 12, 17, 22},
      {3, 8, 13, 18, 23},
      {4, 9, 14, 19, 24},
      {0, 1, 2, 3, 4},
      {5, 6, 7, 8, 9},
      {10, 11, 12, 13, 14},
      {15, 16, 17, 18, 19},
      {20, 21, 22, 23, 24},
      {0, 6, 12, 18, 24},
      {4, 8, 12, 16, 20},
      {0, 4, 12, 20, 24},
  }};

  static bool HasItem(int bingoIndex, int itemIndex);
  // The lines through each cell, in line order (at most five: the centre's), ended by -1.
  static constexpr std::array<std::array<int, 6>, 25> LinesThrough = [] {
    std::array<std::array<int, 6>, 25> t{};
    for (auto& cell : t) cell.fill(-1);
    for (int line = 0; line < BingoLineCount; ++line) {
      for (int c : Bingo[static_cast<std::size_t>(line)]) {
        auto& lines = t[static_cast<std::size_t>(c)];
        std::size_t k = 0;
        while (lines[k] >= 0) ++k;
        lines[k] = line;
      }
    }
    return t;
  }();
  // "m:ss" of whole seconds: 90 -> "1:30", 5 -> "0:05".
  static std::string TimeFormat_MS(float second);
  // Whole numbers of float values, saturating at the ends of the int range (a value from
  // the server can be any float; a conversion beyond the range would be undefined).
  // The largest whole number not above v: a floor, without the library call that baseline
  // x86-64 needs for one.
  static constexpr int FloorToInt(float v) {
    if (!(v > -2147483648.0f)) return std::numeric_limits<int>::min();  // also not-a-number
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
  }
  // To nearest, a half to the even one.
  static int RoundToInt(float v) { return FloorToInt(std::nearbyint(v)); }
  // The smallest whole number not below v.
  static int CeilToInt(float v) { return FloorToInt(std::ceil(v)); }
  // The letter column (0..4: B I N G O) of a ball number 1..75.
  static constexpr int LetterColumn(int number) { return (number - 1) / MaxLineNumber; }
};

}  // namespace bingo::round
