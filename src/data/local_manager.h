#pragma once

#include <array>

#include "foundation/singleton.h"

namespace bingo::data {

// Remembers the size of the UI canvas, for placing panels off screen. Until a canvas exists the
// size stays zero.
class LocalManager final : public foundation::Singleton<LocalManager> {
 public:
  std::array<float, 2> ScreenSize{0.0f, 0.0f};
};

}  // namespace bingo::data
