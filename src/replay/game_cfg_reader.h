#pragma once

#include <simdjson.h>

#include <string_view>

#include "round/bingo_data_manger.h"

namespace bingo::replay {

// Maps a game configuration's text straight into its record with the fast parser, field by field
// as the tree library's mapping does (a missing member keeps its default, a member twice keeps
// its last value, a value of the wrong kind or range refuses the whole record), with no tree in
// between. Null where it does not decide: the text could read differently in the two libraries
// (escapes, "-0", anything the fast parser refuses) or the mapping refuses it; the caller then
// maps it the usual way, which also says why.
class GameCfgReader {
 public:
  round::SharedGameCfg Read(std::string_view text);

 private:
  simdjson::dom::parser parser_;
};

}  // namespace bingo::replay
