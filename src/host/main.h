#pragma once

#include "engine/component.h"

namespace bingo::host {

// The start scene's component: its start step runs the start-up command.
class Main final : public engine::Component {
 protected:
  void start() override;
};

}  // namespace bingo::host
