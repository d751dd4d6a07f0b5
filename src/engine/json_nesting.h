#pragma once

#include <string_view>

namespace bingo::engine {

// The deepest nesting of JSON brackets outside strings, counted without parsing; the count stops
// as soon as it passes stopAt. Deep input is refused with it before a parser or a walk over the
// tree could exhaust the stack.
int jsonNestingDepth(std::string_view text, int stopAt);

}  // namespace bingo::engine
