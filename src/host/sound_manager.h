#pragma once

#include "host/manager.h"

namespace bingo::host {

// The music and sound-effect manager. Registered at start-up; its work starts with the sound
// backends.
class SoundManager final : public Manager {};

}  // namespace bingo::host
