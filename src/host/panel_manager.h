#pragma once

#include "host/manager.h"

namespace bingo::host {

// The script panels' manager. Registered at start-up; its creation step does nothing, and the
// panel operations come with the panels themselves.
class PanelManager final : public Manager {};

}  // namespace bingo::host
