#pragma once

#include <string>

namespace bingo::engine {

// Raw input handed to the frame's first step, in the order it arrived.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Text, Back };
  Kind kind = Kind::PointerDown;
  int pointerId = 0;
  float x = 0.0f;
  float y = 0.0f;
  int key = 0;
  std::string text;
};

}  // namespace bingo::engine
