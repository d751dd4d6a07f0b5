#pragma once

#include <string>

#include "engine/paths.h"

namespace bingo::app {

// bingo-client --lua FILE: starts the host without a window and without network, runs FILE in
// the client's script state, then runs frames at 60 per second of simulated time until the
// script calls os.exit(code) or 30 simulated seconds pass. Gives the script's code; 1 after a
// script error (the traceback is logged), 3 at the time limit, 2 when FILE cannot be read.
// With a module folder, require also finds NAME.lua there (test helpers, never shipped).
int RunLuaProbe(const std::string& file, const std::string& moduleFolder, const engine::AppPaths& paths);

}  // namespace bingo::app
