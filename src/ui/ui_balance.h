#pragma once

#include "engine/component.h"

namespace bingo::ui {

// Marks a balance text for the scripts: money (true) or chips.
class UIBalance : public engine::Component {
 public:
  bool is_money_code = false;
};

}  // namespace bingo::ui
