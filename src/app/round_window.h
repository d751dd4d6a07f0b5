#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/paths.h"
#include "replay/sample_player.h"

namespace bingo::app {

struct RoundWindowOptions {
  std::filesystem::path contentDir;
  bool autoplay = false;
  std::filesystem::path screenshots;   // headless: PNGs of the round into this folder
  bool tutorialFirst = false;          // in the window: the tutorial, then the round
  std::function<void()> tutorialDone;  // called once when the tutorial is completed or skipped
};

// Plays one round on the round screen: in the window (mouse or the sample player), or offscreen
// with the sample player writing pictures at the begin countdown, mid-round, at a skill overlay
// and at the end. Gives the process's exit code (0 when the written round verifies).
int RunRoundWindow(const engine::AppPaths& paths, const round::RoundEntry& entry,
                   const RoundWindowOptions& options);

}  // namespace bingo::app
