/*
 * Makes one pass over the text with a running bracket count, so [{"a":"]"}] gives 2.
 */
#include "engine/json_nesting.h"

#include <algorithm>
#include <cstddef>

namespace bingo::engine {

int jsonNestingDepth(std::string_view text, int stopAt) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // The result is then stopAt + 1, not the full depth.
      if (deepest > stopAt) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace bingo::engine
