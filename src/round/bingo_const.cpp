/*
 * Looks up whether a cell lies on a bingo line, with false for a line index outside the table, and
 * formats seconds as clock text.
 */
#include "round/bingo_const.h"

#include <cmath>

#include "foundation/q_string.h"

namespace bingo::round {

bool BingoConst::HasItem(int bingoIndex, int itemIndex) {
  if (bingoIndex < 0 || bingoIndex >= BingoLineCount) return false;
  for (int cell : Bingo[static_cast<std::size_t>(bingoIndex)]) {
    if (cell == itemIndex) return true;
  }
  return false;
}

std::string BingoConst::TimeFormat_MS(float second) {
  // Fractions are cut before the split, so 65.9 gives 1:05.
  std::int64_t s = FloorToInt(second);
  return std::to_string(s / 60) + ":" + foundation::formatValue(s % 60, "D2");
}

}  // namespace bingo::round
